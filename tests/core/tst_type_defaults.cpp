// The insertion types' learned defaults: the text file written and read back,
// files that are not right refused with their line, the file kept in the data
// folder per device ID, and a setting without the parameters its type sets anyway.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/effect_setting/setting_messages.hpp"
#include "core/effect_setting/type_defaults.hpp"

using namespace nolv::effect_setting;

namespace {

// Stereo -EQ (01 00) as a module might load it.
TypeParams StereoEq() {
    TypeParams p{};
    const int values[] = {0x01, 0x40, 0x00, 0x40, 0x20, 0x02, 0x40, 0x50, 0x01, 0x40, 0x7F};
    for (std::size_t i = 0; i < std::size(values); ++i) p[i] = values[i];
    return p;
}

constexpr std::string_view kText =
    "# Nolv Manager: the insertion types' defaults, learned from the module of device ID 11.\n"
    "# One line per type: its code (40 03 00, MSB LSB), then ADDRESS=VALUE for each\n"
    "# parameter, ADDRESS the last byte of 40 03 xx; all hexadecimal.\n"
    "01 00  03=01 04=40 05=00 06=40 07=20 08=02 09=40 0A=50 0B=01 0C=40 16=7F  # Stereo -EQ\n"
    "01 02  03=10 04=7F 13=40 14=41 16=60  # Enhancer\n";

TypeDefaults Sample() {
    TypeDefaults d;
    d.Set(1, StereoEq());
    TypeParams enhancer{};
    for (const auto& [i, v] : {std::pair{0, 0x10}, {1, 0x7F}, {2, 0x40}, {3, 0x41}, {4, 0x60}}) enhancer[i] = v;
    d.Set(3, enhancer);
    return d;
}

std::string Hex(const std::vector<nolv::messages::SheetRow>& rows) {
    std::string out;
    for (const auto& r : rows) out += r.message() + '\n';
    return out;
}

}  // namespace

class TestTypeDefaults : public QObject {
    Q_OBJECT

private slots:
    void writesAndReadsTheText() {
        QCOMPARE(DefaultsText(Sample(), 0x11), std::string(kText));
        const ParsedDefaults parsed = ParseDefaults(kText);
        QCOMPARE(parsed.error, std::string());
        QVERIFY(parsed.defaults == Sample());
        // Comments, blank lines, lower case and tabs are read too.
        const ParsedDefaults loose = ParseDefaults("\n  # x\n01\t02 03=10 04=7f 13=40 14=41 16=60\r\n");
        QCOMPARE(loose.error, std::string());
        QCOMPARE((*loose.defaults.Find(3))[1], std::optional<int>(0x7F));
        QVERIFY(!loose.defaults.Find(1));
    }

    void refusesWhatIsNotRight_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("no code") << "# a\n01\n"
                                 << "line 2: expected the type code, two hexadecimal bytes";
        QTest::newRow("unknown code") << "01 7F 03=00\n"
                                      << "line 1: no insertion type has the code 01 7F";
        QTest::newRow("thru") << "00 00\n"
                              << "line 1: type Thru　(No Effect) has no parameters";
        QTest::newRow("twice") << "01 02 03=00\n01 02\n"
                               << "line 2: type Enhancer is there twice";
        QTest::newRow("no parameter there") << "01 02 05=00\n"
                                            << "line 1: type Enhancer has no parameter at 40 03 05";
        QTest::newRow("out of range") << "01 00 04=20\n"
                                      << "line 1: value 20 is outside the range of 40 03 04";
        QTest::newRow("not a pair") << "01 00 04\n"
                                    << "line 1: expected ADDRESS=VALUE (hexadecimal), got \"04\"";
        QTest::newRow("not hex") << "01 00 04=4G\n"
                                 << "line 1: expected ADDRESS=VALUE (hexadecimal), got \"04=4G\"";
    }
    void refusesWhatIsNotRight() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QCOMPARE(QString::fromStdString(ParseDefaults(text.toStdString()).error), error);
    }

    // Kept per device ID in the data folder; the file written is the text above.
    void keptInTheDataFolder() {
        QTemporaryDir dir;
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        const std::filesystem::path path = DefaultsPath(0x11);
        QCOMPARE(QString::fromStdString(path.string()), dir.filePath("nolv-manager/defaults-11.txt"));
        QVERIFY(!LoadDefaults(path).found);
        QCOMPARE(SaveDefaults(path, Sample(), 0x11), std::string());
        QFile f(QString::fromStdString(path.string()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().toStdString(), std::string(kText));
        const LoadedDefaults loaded = LoadDefaults(path);
        QVERIFY(loaded.found);
        QCOMPARE(loaded.error, std::string());
        QVERIFY(loaded.defaults == Sample());
        qunsetenv("XDG_DATA_HOME");
    }

    // Only parameters equal to their type's default go, and only with the type.
    void leavesOutWhatTheTypeSets() {
        Setting s;
        s.SetType(1);
        s.SetParam(0, 0x01);   // Low Freq, the default
        s.SetParam(1, 0x45);   // Low Gain, not
        s.SetParam(10, 0x7F);  // Level, the default
        s.SetSub(SubRow::SendReverb, 0x28);
        const ChangesOnly changes = WithoutDefaults(s, Sample());
        QCOMPARE(changes.leftOut, 2);
        QCOMPARE(Hex(SettingRows(changes.setting, 0x10)), std::string("F0 41 10 42 12 40 03 00 01 00 3C F7\n"
                                                                      "F0 41 10 42 12 40 03 04 45 74 F7\n"
                                                                      "F0 41 10 42 12 40 03 17 28 7E F7\n"));
        // A type not learned, and no type at all, leave everything in.
        s.SetType(2);
        s.SetParam(0, 0x40);
        QCOMPARE(WithoutDefaults(s, Sample()).leftOut, 0);
        Setting noType;
        noType.SetSub(SubRow::SendReverb, 0x28);
        QCOMPARE(WithoutDefaults(noType, Sample()).leftOut, 0);
    }
};

QTEST_GUILESS_MAIN(TestTypeDefaults)
#include "tst_type_defaults.moc"
