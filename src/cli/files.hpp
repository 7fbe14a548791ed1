#pragma once
// Files read by the commands, and the reason in the words nolv-cli has always
// used when one cannot be read.

#include <cstdint>
#include <optional>
#include <string>

namespace nolv::cli {

// A file open for reading, closed with the object.
class InFile {
public:
    InFile() = default;
    ~InFile();
    InFile(const InFile&) = delete;
    InFile& operator=(const InFile&) = delete;

    // False, with the reason in `error`, when it cannot be opened (a folder cannot).
    bool Open(const std::string& path, std::string& error);
    bool isOpen() const { return fd_ >= 0; }
    // The size of a regular file; nothing for a pipe or a device.
    std::optional<std::uint64_t> regularSize() const;
    // The bytes read (0 at the end), or -1 with the reason in `error`.
    long Read(char* buffer, std::size_t size, std::string& error);

private:
    int fd_ = -1;
};

// Whether `path` names something that is there and is no folder.
bool NamesFile(const std::string& path);

}  // namespace nolv::cli
