// .syx and .mid forms of a message list, written through the real file path;
// the .mid is read back by an independent reader (Debian's python3-mido).

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/midi/file_write.hpp"
#include "core/midi/midi_file.hpp"
#include "support/mido.hpp"

using namespace nolv::midi;

namespace {

const Message kGsReset{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
const Message kReverbMacro{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x30, 0x04, 0x0B, 0xF7};
const Message kChorusMacro{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x38, 0x02, 0x05, 0xF7};
const Message kInsertionType{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x00, 0x01, 0x10, 0x2C, 0xF7};

QByteArray Bytes(const std::vector<std::uint8_t>& v) { return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size())); }

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList Entries(const QString& folder) { return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }


}  // namespace

class TstMidiFile : public QObject {
    Q_OBJECT

private slots:
    void syxIsTheMessagesInOrder();
    void midiFileBytes();
    void longGapsAndLongMessages();
    void emptyListIsAnEmptyTrack();
    void refusesWhatIsNotSysex();
    void independentReaderSeesTheMessagesAtTheirTicks();

    void writesANewFile();
    void replacesAnExistingFileKeepingItsPermissions();
    void missingFolderIsReported();
    void failedWriteLeavesNoPartialFile();
    void directoryInTheWayIsReported();
};

void TstMidiFile::syxIsTheMessagesInOrder() {
    QTemporaryDir dir;
    const QString path = dir.filePath("setting.syx");
    const auto bytes = SysexFileBytes({kGsReset, kReverbMacro, kInsertionType});
    const auto result = WriteFileAtomically(path.toStdString(), bytes);
    QVERIFY2(result.ok, result.error.c_str());
    QCOMPARE(ReadAll(path), QByteArray::fromHex("F0 41 10 42 12 40 00 7F 00 41 F7"
                                                "F0 41 10 42 12 40 01 30 04 0B F7"
                                                "F0 41 10 42 12 40 03 00 01 10 2C F7"));
}

void TstMidiFile::midiFileBytes() {
    const auto bytes = StandardMidiFileBytes({kGsReset, kReverbMacro});
    QCOMPARE(Bytes(bytes), QByteArray::fromHex(
                               "4D546864 00000006 0000 0001 01F4"    // format 0, one track, 500 ticks a quarter
                               "4D54726B 00000025"                   // 37 bytes of track
                               "00 FF5103 07A120"                    // tempo 500000 µs a quarter
                               "00 F0 0A 41104212 40007F00 41F7"     // GS Reset at tick 0
                               "32 F0 0A 41104212 40013004 0BF7"     // 50 ticks later
                               "14 FF2F00"));                        // end of track 20 ticks after that
}

void TstMidiFile::longGapsAndLongMessages() {
    Message bulk{0xF0};
    for (int i = 0; i < 198; ++i) bulk.push_back(static_cast<std::uint8_t>(i % 128));
    bulk.push_back(0xF7);   // 200 bytes: length 199 takes two bytes
    const auto bytes = StandardMidiFileBytes({kGsReset, bulk}, SendGaps{130, 300});
    QByteArray expected = QByteArray::fromHex("4D546864 00000006 0000 0001 01F4 4D54726B 000000E5"
                                              "00 FF5103 07A120"
                                              "00 F0 0A 41104212 40007F00 41F7"
                                              "822C F0 8147");   // 300 ticks, then 199 bytes
    expected += Bytes(Message(bulk.begin() + 1, bulk.end()));
    expected += QByteArray::fromHex("8102 FF2F00");              // 130 ticks
    QCOMPARE(Bytes(bytes), expected);
    QCOMPARE(bytes.size(), std::size_t(22 + 0xE5));   // 7 + 13 + (2 + 1 + 2 + 199) + 5 track bytes
}

void TstMidiFile::emptyListIsAnEmptyTrack() {
    QCOMPARE(Bytes(StandardMidiFileBytes({})),
             QByteArray::fromHex("4D546864 00000006 0000 0001 01F4 4D54726B 0000000B 00FF510307A120 00FF2F00"));
    QCOMPARE(SysexFileBytes({}).size(), std::size_t(0));
}

void TstMidiFile::refusesWhatIsNotSysex() {
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, StandardMidiFileBytes({kGsReset, Message{0x90, 0x40, 0x7F}}));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, StandardMidiFileBytes({Message{0xF0, 0x41, 0x10}}));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, StandardMidiFileBytes({Message{}}));
}

void TstMidiFile::independentReaderSeesTheMessagesAtTheirTicks() {
    if (!QFile::exists("/usr/bin/python3")) QFAIL("/usr/bin/python3 is missing (tools/setup.sh installs python3-mido)");
    QTemporaryDir dir;
    const QString path = dir.filePath("setting.mid");
    const auto result = WriteFileAtomically(path.toStdString(),
                                            StandardMidiFileBytes({kGsReset, kReverbMacro, kChorusMacro, kInsertionType}));
    QVERIFY2(result.ok, result.error.c_str());

    QCOMPARE(nolv::test::MidoDump(path, nolv::test::MidoLength::Print),
             (QStringList{"type 0 division 500 tracks 1",
                          "0 set_tempo 500000",
                          "0 sysex 41 10 42 12 40 00 7F 00 41",
                          "50 sysex 41 10 42 12 40 01 30 04 0B",
                          "70 sysex 41 10 42 12 40 01 38 02 05",
                          "90 sysex 41 10 42 12 40 03 00 01 10 2C",
                          "110 end_of_track",
                          "length_ms 110"}));
}

void TstMidiFile::writesANewFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("new.syx");
    const auto result = WriteFileAtomically(path.toStdString(), kGsReset);
    QVERIFY2(result.ok, result.error.c_str());
    QCOMPARE(result.error, std::string());
    QCOMPARE(ReadAll(path), QByteArray::fromHex("F0 41 10 42 12 40 00 7F 00 41 F7"));
    QCOMPARE(Entries(dir.path()), QStringList{"new.syx"});
}

void TstMidiFile::replacesAnExistingFileKeepingItsPermissions() {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.syx");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("a much longer old content than the new one");
    }
    QVERIFY(::chmod(path.toLocal8Bit().constData(), 0640) == 0);
    const auto result = WriteFileAtomically(path.toStdString(), kReverbMacro);
    QVERIFY2(result.ok, result.error.c_str());
    QCOMPARE(ReadAll(path), QByteArray::fromHex("F0 41 10 42 12 40 01 30 04 0B F7"));
    struct stat info {};
    QVERIFY(::stat(path.toLocal8Bit().constData(), &info) == 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
    QCOMPARE(Entries(dir.path()), QStringList{"old.syx"});
}

void TstMidiFile::missingFolderIsReported() {
    QTemporaryDir dir;
    const QString path = dir.filePath("gone/setting.mid");
    const auto result = WriteFileAtomically(path.toStdString(), kGsReset);
    QVERIFY(!result.ok);
    QCOMPARE(QString::fromStdString(result.error),
             "cannot create a file in " + dir.filePath("gone") + ": No such file or directory");
    QVERIFY(Entries(dir.path()).isEmpty());
}

void TstMidiFile::failedWriteLeavesNoPartialFile() {
    // A file size limit makes the write fail half-way, as a full disk would.
    QTemporaryDir dir;
    const QString path = dir.filePath("setting.syx");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 8;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    const auto result = WriteFileAtomically(path.toStdString(), SysexFileBytes({kGsReset, kReverbMacro}));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);
    QVERIFY(!result.ok);
    QCOMPARE(QString::fromStdString(result.error), QString("write failed: File too large"));
    QCOMPARE(ReadAll(path), QByteArray("old"));
    QCOMPARE(Entries(dir.path()), QStringList{"setting.syx"});
}

void TstMidiFile::directoryInTheWayIsReported() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("setting.mid"));
    const QString path = dir.filePath("setting.mid");
    const auto result = WriteFileAtomically(path.toStdString(), kGsReset);
    QVERIFY(!result.ok);
    QCOMPARE(QString::fromStdString(result.error), "cannot replace " + path + ": Is a directory");
    QCOMPARE(Entries(dir.path()), QStringList{"setting.mid"});
    QVERIFY(QFileInfo(path).isDir());
}

QTEST_GUILESS_MAIN(TstMidiFile)
#include "tst_midi_file.moc"
