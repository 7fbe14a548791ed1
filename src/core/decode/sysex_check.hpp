#pragma once
// Reading system-exclusive messages back: a byte stream split into messages, each
// checked against the GS Data Set 1 form the program writes.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/gs/data_set.hpp"

namespace nolv::decode {

using gs::Bytes;

// Cuts a byte stream into messages: each F0 opens one, each F7 closes it. Bytes
// outside F0…F7 form a piece of their own, so nothing is dropped silently; a
// message cut short by the next F0 or by the end of the input stays as it is.
std::vector<Bytes> SplitMessages(gs::ByteView bytes);

// The same, fed piece by piece: each message is handed on as soon as it is
// complete, so a long stream never has to be held whole.
class MessageSplitter {
public:
    using Sink = std::function<void(Bytes&&)>;
    explicit MessageSplitter(Sink sink) : sink_(std::move(sink)) {}
    void Feed(gs::ByteView bytes);
    void Finish();  // hands on what is left (a message cut short)

    std::size_t held() const { return current_.size(); }  // bytes of the piece not yet handed on
    // A message is open: the piece held starts with F0 and has not ended.
    bool inMessage() const { return !current_.empty() && current_.front() == gs::kSysexStart; }

    // A piece never grows past this: a longer run (a file of zeros, say) is handed
    // on in parts, so memory stays flat whatever the input.
    static constexpr std::size_t kMaxPiece = 64 * 1024;

private:
    Sink sink_;
    Bytes current_;
};

enum class Kind {
    GmSystemOn,  // F0 7E 7F 09 01 F7
    GsDataSet,   // F0 41 dd 42 12 address data checksum F7 (GS Reset among them)
    Other,       // anything that fails a check before its address could be read
};

// One message as read: what it is, and every fault found, each as one short
// clause ("checksum 7D, expected 7C").
struct Checked {
    Bytes bytes;
    Kind kind = Kind::Other;
    std::vector<std::string> faults;
    int deviceId = -1;    // the device ID byte of a Roland message, else -1
    gs::Address address;  // valid when kind is GsDataSet
    Bytes data;           // the data bytes of a GsDataSet message
    bool ok() const { return faults.empty(); }
    bool isGsReset() const;
};

Checked CheckMessage(gs::ByteView bytes);
// The same into `into`, whose memory is used again (a decoder checks millions).
void CheckMessage(gs::ByteView bytes, Checked& into);

}  // namespace nolv::decode
