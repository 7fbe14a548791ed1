// The settings file reader and writer.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "core/settings/ini.hpp"

using nolv::settings::IniFile;

namespace {

// Test data carries raw bytes; QByteArray keeps them exactly.
std::string Bytes(const QByteArray& data) { return std::string(data.constData(), data.size()); }

void WriteRaw(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True when permission bits really stop this user (they do not for root).
bool PermissionsBite(const QString& lockedFolder) {
    QFile probe(lockedFolder + QStringLiteral("/probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.close();
        probe.remove();
        return false;
    }
    return true;
}

}  // namespace

class TestIni : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::filesystem::path File() const {
        return std::filesystem::path(dir_.path().toStdString()) / "nolv_m.ini";
    }

private slots:
    void init() {
        std::filesystem::remove(File());
    }

    void fileNameIsRelative() {
        QCOMPARE(std::string(nolv::settings::kIniFileName), std::string("nolv_m.ini"));
        QVERIFY(std::filesystem::path(nolv::settings::kIniFileName).is_relative());
        IniFile ini(File());
        QCOMPARE(ini.path(), File());
    }

    void readString_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("plain") << QByteArray("[Main]\r\nForeView=1\r\n") << QByteArray("Main")
                               << QByteArray("ForeView") << QByteArray("1");
        QTest::newRow("case-insensitive names")
            << QByteArray("[mAIN]\nforeview=1\n") << QByteArray("Main") << QByteArray("FOREVIEW")
            << QByteArray("1");
        QTest::newRow("blanks trimmed")
            << QByteArray("  [ Sequencer ]  \n\t Name \t=  My Seq  \t\n") << QByteArray("Sequencer")
            << QByteArray("Name") << QByteArray("My Seq");
        QTest::newRow("backslashes literal")
            << QByteArray("[Korvex]\nPath=C:\\\\Tools\\\\Korvex.exe\n") << QByteArray("Korvex")
            << QByteArray("Path") << QByteArray("C:\\\\Tools\\\\Korvex.exe");
        QTest::newRow("equals inside value")
            << QByteArray("[A]\nk=a=b\n") << QByteArray("A") << QByteArray("k") << QByteArray("a=b");
        QTest::newRow("absent key gives default")
            << QByteArray("[Main]\nOther=1\n") << QByteArray("Main") << QByteArray("ForeView")
            << QByteArray("<def>");
        QTest::newRow("absent section gives default")
            << QByteArray("[Other]\nForeView=1\n") << QByteArray("Main") << QByteArray("ForeView")
            << QByteArray("<def>");
        QTest::newRow("empty value is empty")
            << QByteArray("[Main]\nForeView=\n") << QByteArray("Main") << QByteArray("ForeView")
            << QByteArray("");
        QTest::newRow("key outside sections ignored")
            << QByteArray("ForeView=9\n[Main]\n") << QByteArray("Main") << QByteArray("ForeView")
            << QByteArray("<def>");
        QTest::newRow("key of another section not taken")
            << QByteArray("[Main]\n[Next]\nForeView=2\n") << QByteArray("Main")
            << QByteArray("ForeView") << QByteArray("<def>");
        QTest::newRow("first of two wins")
            << QByteArray("[A]\nk=1\nk=2\n[A]\nk=3\n") << QByteArray("A") << QByteArray("k")
            << QByteArray("1");
        QTest::newRow("second block of a section")
            << QByteArray("[A]\nx=1\n[B]\n[a]\nk=3\n") << QByteArray("A") << QByteArray("k")
            << QByteArray("3");
        QTest::newRow("no trailing line end")
            << QByteArray("[A]\r\nk=last") << QByteArray("A") << QByteArray("k") << QByteArray("last");
        QTest::newRow("byte order mark")
            << QByteArray("\xEF\xBB\xBF[A]\nk=v\n") << QByteArray("A") << QByteArray("k")
            << QByteArray("v");
        QTest::newRow("comment and junk lines")
            << QByteArray(";k=no\n[A]\n;k=no\njunk line\n[broken\nk=yes\n") << QByteArray("A")
            << QByteArray("k") << QByteArray("yes");
        QTest::newRow("bad bytes around")
            << QByteArray("\xFF\xFE\x80\n[A]\n\x81\x82=\xFF\nk=\xB1\xB2\n", 24) << QByteArray("A")
            << QByteArray("k") << QByteArray("\xB1\xB2");
        QTest::newRow("Japanese text")
            << QByteArray("[Sequencer]\nName=ｼｰｹﾝｻｰ 音\n") << QByteArray("Sequencer")
            << QByteArray("Name") << QByteArray("ｼｰｹﾝｻｰ 音");
        QTest::newRow("value longer than 255 kept whole")
            << QByteArray("[A]\nk=" + QByteArray(1000, 'x') + "\n") << QByteArray("A")
            << QByteArray("k") << QByteArray(1000, 'x');
        QTest::newRow("empty file") << QByteArray("") << QByteArray("A") << QByteArray("k")
                                    << QByteArray("<def>");
    }

    void readString() {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, expected);
        WriteRaw(File(), Bytes(content));
        IniFile ini(File());
        QCOMPARE(ini.ReadString(Bytes(section), Bytes(key), "<def>"), Bytes(expected));
    }

    void readAbsentFile() {
        IniFile ini(File());
        QCOMPARE(ini.ReadString("Main", "ForeView"), std::string());
        QCOMPARE(ini.ReadString("Main", "ForeView", "x"), std::string("x"));
        QCOMPARE(ini.ReadInt("Main", "ForeView"), 0LL);
        QCOMPARE(ini.ReadInt("Main", "ForeView", 5), 5LL);
        QVERIFY(!std::filesystem::exists(File()));  // reading never creates it
    }

    void readInt_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qlonglong>("expected");
        QTest::newRow("one") << QByteArray("1") << 1LL;
        QTest::newRow("zero") << QByteArray("0") << 0LL;
        QTest::newRow("leading digits") << QByteArray("12abc") << 12LL;
        QTest::newRow("not a number") << QByteArray("abc") << 0LL;
        QTest::newRow("negative") << QByteArray("-3") << -3LL;
        QTest::newRow("plus sign") << QByteArray("+4") << 4LL;
        QTest::newRow("hex") << QByteArray("0x1F") << 31LL;
        QTest::newRow("blanks") << QByteArray("  7  ") << 7LL;
        QTest::newRow("empty gives default") << QByteArray("") << -99LL;
        QTest::newRow("too big") << QByteArray("99999999999999999999999") << std::numeric_limits<qlonglong>::max();
        QTest::newRow("too small") << QByteArray("-99999999999999999999999") << std::numeric_limits<qlonglong>::min();
    }

    void readInt() {
        QFETCH(QByteArray, value);
        QFETCH(qlonglong, expected);
        WriteRaw(File(), "[Main]\nForeView=" + Bytes(value) + "\n");
        QCOMPARE(IniFile(File()).ReadInt("main", "foreview", -99), static_cast<long long>(expected));
    }

    void writeString_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("new file, CR LF")
            << false << QByteArray() << QByteArray("Main") << QByteArray("ForeView")
            << QByteArray("1") << QByteArray("[Main]\r\nForeView=1\r\n");
        QTest::newRow("empty file")
            << true << QByteArray() << QByteArray("Main") << QByteArray("ForeView")
            << QByteArray("0") << QByteArray("[Main]\r\nForeView=0\r\n");
        QTest::newRow("replace keeps spelling and LF")
            << true << QByteArray("; mine\n[main]\nFOREVIEW = 1 \nX=y\n") << QByteArray("Main")
            << QByteArray("ForeView") << QByteArray("0")
            << QByteArray("; mine\n[main]\nFOREVIEW=0\nX=y\n");
        QTest::newRow("new key after the section's last line")
            << true << QByteArray("[Sequencer]\r\nName=A\r\n\r\n[Korvex]\r\nName=K\r\n")
            << QByteArray("Sequencer") << QByteArray("Path") << QByteArray("C:\\a b\\s.exe")
            << QByteArray("[Sequencer]\r\nName=A\r\nPath=C:\\a b\\s.exe\r\n\r\n[Korvex]\r\nName=K\r\n");
        QTest::newRow("new section after a blank line")
            << true << QByteArray("[Main]\nForeView=1\n") << QByteArray("Korvex")
            << QByteArray("Name") << QByteArray("Korvex")
            << QByteArray("[Main]\nForeView=1\n\n[Korvex]\nName=Korvex\n");
        QTest::newRow("no trailing line end, new section")
            << true << QByteArray("[Main]\r\nForeView=1") << QByteArray("Korvex")
            << QByteArray("Path") << QByteArray("/x")
            << QByteArray("[Main]\r\nForeView=1\r\n\r\n[Korvex]\r\nPath=/x\r\n");
        QTest::newRow("no trailing line end, same section")
            << true << QByteArray("[Main]\nForeView=1") << QByteArray("Main") << QByteArray("K")
            << QByteArray("v") << QByteArray("[Main]\nForeView=1\nK=v\n");
        QTest::newRow("replace last line without line end")
            << true << QByteArray("[Main]\nForeView=1") << QByteArray("Main")
            << QByteArray("ForeView") << QByteArray("0") << QByteArray("[Main]\nForeView=0");
        QTest::newRow("mixed line ends and bad bytes kept")
            << true << QByteArray("\xFF\x80junk\r\n[A]\nk=1\r\n\x81=\x82\n", 21) << QByteArray("A")
            << QByteArray("k") << QByteArray("2")
            << QByteArray("\xFF\x80junk\r\n[A]\nk=2\r\n\x81=\x82\n", 21);
        QTest::newRow("Japanese and long value")
            << false << QByteArray() << QByteArray("Sequencer") << QByteArray("Path")
            << QByteArray("/ホーム/" + QByteArray(600, 'p'))
            << QByteArray("[Sequencer]\r\nPath=/ホーム/" + QByteArray(600, 'p') + "\r\n");
        QTest::newRow("empty value")
            << true << QByteArray("[Korvex]\nPath=/old\n") << QByteArray("Korvex")
            << QByteArray("Path") << QByteArray("") << QByteArray("[Korvex]\nPath=\n");
    }

    void writeString() {
        QFETCH(bool, exists);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, after);
        if (exists) WriteRaw(File(), Bytes(before));
        IniFile ini(File());
        QVERIFY(ini.WriteString(Bytes(section), Bytes(key), Bytes(value)));
        QCOMPARE(ReadRaw(File()), Bytes(after));
        QCOMPARE(ini.ReadString(Bytes(section), Bytes(key), "<def>"), Bytes(value));
        // Nothing is left behind by the write.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("nolv_m.ini")});
    }

    void writeRoundTrip() {
        IniFile ini(File());
        QVERIFY(ini.WriteString("Sequencer", "Name", "ABC"));
        QVERIFY(ini.WriteString("Sequencer", "Path", "/opt/my tools/seq"));
        QVERIFY(ini.WriteString("Korvex", "Name", "Korvex"));
        QVERIFY(ini.WriteString("Main", "ForeView", "1"));
        QVERIFY(ini.WriteString("sequencer", "name", "XYZ"));
        QCOMPARE(ReadRaw(File()), std::string("[Sequencer]\r\nName=XYZ\r\nPath=/opt/my tools/seq\r\n"
                                              "\r\n[Korvex]\r\nName=Korvex\r\n"
                                              "\r\n[Main]\r\nForeView=1\r\n"));
        QCOMPARE(ini.ReadInt("Main", "ForeView"), 1LL);
    }

    void writeRejected_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("line break in value") << QByteArray("A") << QByteArray("k") << QByteArray("a\nb");
        QTest::newRow("CR in value") << QByteArray("A") << QByteArray("k") << QByteArray("a\rb");
        QTest::newRow("empty key") << QByteArray("A") << QByteArray(" ") << QByteArray("v");
        QTest::newRow("= in key") << QByteArray("A") << QByteArray("a=b") << QByteArray("v");
        QTest::newRow("] in section") << QByteArray("A]") << QByteArray("k") << QByteArray("v");
    }

    void writeRejected() {
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        const std::string before = "[A]\nk=1\n";
        WriteRaw(File(), before);
        QVERIFY(!IniFile(File()).WriteString(Bytes(section), Bytes(key), Bytes(value)));
        QCOMPARE(ReadRaw(File()), before);
    }

    void writeFailures() {
        // A folder that does not exist.
        IniFile missing(File().parent_path() / "no such folder" / "nolv_m.ini");
        QVERIFY(!missing.WriteString("Main", "ForeView", "1"));
        // A folder in the file's place.
        std::filesystem::create_directory(File());
        QVERIFY(!IniFile(File()).WriteString("Main", "ForeView", "1"));
        std::filesystem::remove(File());
        // A folder that may not be written to: the old file stays as it was.
        QTemporaryDir locked;
        const auto lockedFile = std::filesystem::path(locked.path().toStdString()) / "nolv_m.ini";
        WriteRaw(lockedFile, "[Main]\nForeView=1\n");
        QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (PermissionsBite(locked.path())) {
            QVERIFY(!IniFile(lockedFile).WriteString("Main", "ForeView", "0"));
            QCOMPARE(ReadRaw(lockedFile), std::string("[Main]\nForeView=1\n"));
        }
        QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
    }

    void hugeAndBrokenFiles() {
        // A 4 MB line with no line end and bytes of every value.
        std::string huge(4 * 1024 * 1024, 'a');
        for (std::size_t i = 0; i < huge.size(); i += 997) {
            const char c = static_cast<char>(i % 256);
            huge[i] = (c == '\n' || c == '\r') ? 'b' : c;
        }
        WriteRaw(File(), "[A]\nk=" + huge);
        IniFile ini(File());
        QCOMPARE(ini.ReadString("A", "k"), huge.substr(0, huge.find_last_not_of(" \t\v\f") + 1));
        QVERIFY(ini.WriteString("B", "k", "v"));
        QCOMPARE(ini.ReadString("B", "k"), std::string("v"));
        // Only blanks, only line ends, lone CRs.
        for (const std::string junk : {"   ", "\n\n\n", "\r\r\r", "[", "]", "=", "[]\n=\n"}) {
            WriteRaw(File(), junk);
            QCOMPARE(ini.ReadString("A", "k", "d"), std::string("d"));
            QVERIFY(ini.WriteString("A", "k", "v"));
            QCOMPARE(ini.ReadString("A", "k"), std::string("v"));
            QVERIFY(ReadRaw(File()).starts_with(junk));  // the old content stays in front
        }
    }

    void remove() {
        IniFile ini(File());
        QVERIFY(ini.Remove());  // absent counts as gone
        WriteRaw(File(), "[Main]\nForeView=1\n");
        QVERIFY(ini.Remove());
        QVERIFY(!std::filesystem::exists(File()));
        QCOMPARE(ini.ReadInt("Main", "ForeView"), 0LL);
    }

    void removeFailures() {
        // A folder of that name is not deleted.
        std::filesystem::create_directory(File());
        QVERIFY(!IniFile(File()).Remove());
        QVERIFY(std::filesystem::is_directory(File()));
        std::filesystem::remove(File());
        // A file in a folder that may not be changed.
        QTemporaryDir locked;
        const auto lockedFile = std::filesystem::path(locked.path().toStdString()) / "nolv_m.ini";
        WriteRaw(lockedFile, "[Main]\nForeView=1\n");
        QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (PermissionsBite(locked.path())) {
            QVERIFY(!IniFile(lockedFile).Remove());
            QVERIFY(std::filesystem::exists(lockedFile));
        }
        QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
    }
};

QTEST_APPLESS_MAIN(TestIni)
#include "tst_ini.moc"
