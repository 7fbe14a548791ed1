// A whole effect setting: its messages in the module's order, what a module that
// has one needs to hear to have another, reading a song's setup back as the module applies it, the command-line arguments that rebuild
// it, and a round trip over every insertion type.

#include <QTest>

#include <string>
#include <vector>

#include "core/effect_setting/fields.hpp"
#include "core/effect_setting/mix_controllers.hpp"
#include "core/effect_setting/read_setup.hpp"
#include "core/effect_setting/setting_changes.hpp"
#include "core/effect_setting/setting_messages.hpp"
#include "core/gs/data_set.hpp"
#include "core/tables/catalogue.hpp"

using namespace nolv::effect_setting;
using nolv::gs::Bytes;
using nolv::tables::EffectType;

namespace {

Bytes Read(const char* hex) { return nolv::gs::ReadHexText(hex).bytes; }

QStringList Texts(const Setting& s, std::uint8_t deviceId = 0x10) {
    QStringList out;
    for (const auto& row : SettingRows(s, deviceId)) out << QString::fromStdString(row.message());
    return out;
}

std::vector<Bytes> Messages(const Setting& s) {
    std::vector<Bytes> out;
    for (const auto& row : SettingRows(s, 0x10)) out.push_back(row.bytes);
    return out;
}

QStringList Reasons(const ReadSetup& read) {
    QStringList out;
    for (const Unused& u : read.unused) out << QString::number(u.index) + ": " + QString::fromStdString(u.reason);
    return out;
}

}  // namespace

class TestEffectSetting : public QObject {
    Q_OBJECT

private slots:
    void nothingSetSendsNothing() {
        const Setting s;
        QVERIFY(s.empty());
        QVERIFY(SettingRows(s, 0x10).empty());
    }

    void messagesInTheModulesOrder() {
        Setting s;
        // Set in an order of its own; the messages come out in the module's.
        s.SetAssign(PartIndex(1, 16), Switch::Off);
        s.SetSub(SubRow::SendEq, 0);
        s.SetType(16);
        s.SetParam(9, 127);  // Level, 40 03 16
        s.SetParam(0, 10);   // Pre Dly, 40 03 03
        s.SetParam(5, 15);   // Pan Dev, 40 03 08
        s.SetSub(SubRow::Source1, 113);
        s.SetSub(SubRow::SendReverb, 40);
        s.SetAssign(PartIndex(0, 1), Switch::On);
        s.SetEqSwitch(PartIndex(0, 10), Switch::Off);
        s.SetSysParam(EffectType::EQ, 3, 52);       // EQ Low Gain
        s.SetSysParam(EffectType::Chorus, 1, 0);    // Level
        s.SetSysParam(EffectType::Reverb, 2, 100);  // Level
        s.SetMacro(EffectType::Reverb, 4);
        s.SetGsReset(true);
        QCOMPARE(Texts(s), (QStringList{
                               "F0 41 10 42 12 40 00 7F 00 41 F7",     // GS Reset
                               "F0 41 10 42 12 40 01 30 04 0B F7",     // reverb macro Hall2
                               "F0 41 10 42 12 40 01 33 64 28 F7",     // then its level
                               "F0 41 10 42 12 40 01 3A 00 05 F7",     // chorus level
                               "F0 41 10 42 12 40 02 01 34 09 F7",     // EQ low gain
                               "F0 41 10 42 12 40 03 00 01 40 7C F7",  // type 16 HexaChorus
                               "F0 41 10 42 12 40 03 03 0A 30 F7",     // its parameters by address
                               "F0 41 10 42 12 40 03 08 0F 26 F7", "F0 41 10 42 12 40 03 16 7F 28 F7",
                               "F0 41 10 42 12 40 03 17 28 7E F7",  // send to reverb 40
                               "F0 41 10 42 12 40 03 1B 71 31 F7",  // control source 1: Bend
                               "F0 41 10 42 12 40 03 1F 00 1E F7",  // send EQ off
                               "F0 41 10 42 12 40 41 22 01 5C F7",  // part 1 assigned
                               "F0 41 10 42 12 50 4F 22 00 3F F7",  // part B16 not
                               "F0 41 10 42 12 40 40 20 00 60 F7",  // EQ of part 10 off
                           }));
        const auto rows = SettingRows(s, 0x10);
        QCOMPARE(QString::fromStdString(*rows[0].heading), QStringLiteral("GS Reset"));
        QCOMPARE(QString::fromStdString(*rows[1].heading), QStringLiteral("Reverb"));
        QVERIFY(!rows[2].heading);
        QCOMPARE(QString::fromStdString(rows[10].description), QStringLiteral("EFX Control Source 1: Bend"));
        QCOMPARE(QString::fromStdString(rows[13].description), QStringLiteral("Part：B16 OFF"));
        // Another device ID is in every message from the start.
        QCOMPARE(Texts(s, 0x7F).at(13), QStringLiteral("F0 41 7F 42 12 50 4F 22 00 3F F7"));
    }

    // The part block's nibble is the module's: part 10 is x = 0, part 11 x = A;
    // port B's parts at 50 1x. The mix comes after the part switches, part by
    // part in address order.
    // From one setting to another: the rows that changed, and the parameters after
    // a macro that changed (it loads its effect's); never GS Reset, nothing for a
    // row made untouched.
    void changedMessages() {
        Setting from;
        from.SetMacro(EffectType::Reverb, 3);  // Hall1
        from.SetSysParam(EffectType::Reverb, 1, 4);
        from.SetType(1);
        from.SetParam(0, 5);
        from.SetParam(1, 76);
        from.SetSub(SubRow::SendReverb, 40);
        Setting to = from;
        to.SetGsReset(true);
        to.SetMacro(EffectType::Reverb, 4);  // Hall2; Pre-LPF stays 4
        to.SetParam(1, 70);
        to.SetSub(SubRow::SendReverb, std::nullopt);
        QStringList sent;
        for (const Bytes& m : ChangedMessages(from, to, 0x10)) sent << QString::fromStdString(nolv::gs::HexText(m));
        QCOMPARE(sent, (QStringList{"F0 41 10 42 12 40 01 30 04 0B F7", "F0 41 10 42 12 40 01 32 04 09 F7",
                                    "F0 41 10 42 12 40 03 04 46 73 F7"}));
        QVERIFY(ChangedMessages(to, to, 0x10).empty());
    }

    void partMixRows() {
        using nolv::tables::MixParam;
        Setting s;
        s.SetMix(PartIndex(1, 1), MixParam::Delay, 127);
        s.SetMix(PartIndex(0, 11), MixParam::Reverb, 64);
        s.SetMix(PartIndex(0, 1), MixParam::Pan, 54);
        s.SetMix(PartIndex(0, 10), MixParam::Level, 100);
        s.SetEqSwitch(PartIndex(0, 10), Switch::Off);
        s.SetMix(PartIndex(0, 2), MixParam::Level, 128);  // out of range: not taken
        QCOMPARE(Texts(s), (QStringList{
                               "F0 41 10 42 12 40 40 20 00 60 F7",  // EQ of part 10 off
                               "F0 41 10 42 12 40 11 1C 36 5D F7",  // part 1 pan L10
                               "F0 41 10 42 12 40 10 19 64 33 F7",  // part 10 level 100
                               "F0 41 10 42 12 40 1A 22 40 44 F7",  // part 11 reverb send 64
                               "F0 41 10 42 12 50 11 2C 7F 74 F7",  // part B1 delay send 127
                           }));
        const auto rows = SettingRows(s, 0x10);
        QCOMPARE(QString::fromStdString(*rows[1].heading), QStringLiteral("ﾐｯｸｽ"));
        QCOMPARE(QString::fromStdString(rows[1].description), QStringLiteral("Part 1 Pan: L10"));
        QCOMPARE(QString::fromStdString(rows[3].description), QStringLiteral("Part 11 Reverb Send: 64"));
        QCOMPARE(QString::fromStdString(rows[4].description), QStringLiteral("Part B1 Delay Send: 127"));
        QCOMPARE(QString::fromStdString(rows[4].valueText), QStringLiteral("127"));

        const ReadSetup read = ReadMessages(Messages(s));
        QVERIFY(read.unused.empty());
        QVERIFY(read.setting == s);
        QCOMPARE(read.setting.mix(PartIndex(0, 11), MixParam::Reverb), Value(64));
        QCOMPARE(read.setting.mix(PartIndex(0, 10), MixParam::Reverb), Value());

        const std::vector<std::string> expected = {
            "-", "eqpart10=off", "part1.pan=54", "part10.level=100", "part11.reverb=64", "partb1.delay=127"};
        QCOMPARE(CommandArguments(s), expected);
        QCOMPARE(FindField("PartB16.Chorus")->kind, Field::Kind::Mix);
        QVERIFY(FindField("part17.level") == nullptr);
    }

    // Port A's mix as control changes on the part's channel, and back; port B's
    // parts and a random pan have none.
    void mixAsControllers() {
        const auto hex = [](const std::optional<nolv::messages::SheetRow>& row) {
            return row ? QString::fromStdString(nolv::gs::HexText(row->bytes)) : QStringLiteral("none");
        };
        QCOMPARE(hex(MixControllerOf(Read("F0 41 10 42 12 40 10 19 64 33 F7"))), QStringLiteral("B9 07 64"));
        QCOMPARE(hex(MixControllerOf(Read("F0 41 10 42 12 40 1A 22 40 44 F7"))), QStringLiteral("BA 5B 40"));
        QCOMPARE(hex(MixControllerOf(Read("F0 41 10 42 12 40 11 1C 36 5D F7"))), QStringLiteral("B0 0A 36"));
        QCOMPARE(hex(MixControllerOf(Read("F0 41 10 42 12 40 11 1C 00 13 F7"))), QStringLiteral("none"));
        QCOMPARE(hex(MixControllerOf(Read("F0 41 10 42 12 50 11 2C 7F 74 F7"))), QStringLiteral("none"));
        QCOMPARE(hex(MixControllerOf(Read("F0 41 10 42 12 40 41 22 01 5C F7"))), QStringLiteral("none"));
        QVERIFY(IsPortBMix(Read("F0 41 10 42 12 50 11 2C 7F 74 F7")));
        QCOMPARE(QString::fromStdString(MixControllerOf(Read("F0 41 10 42 12 40 1A 22 40 44 F7"))->description),
                 QStringLiteral("Part 11 Reverb Send: 64 (CC91)"));

        const ReadSetup read = ReadMessages(std::vector<Bytes>{
            Read("B9 07 64"),  // part 10 level 100
            Read("BA 5B 40"),  // part 11 reverb 64
            Read("B1 5D 10"),  // part 2 chorus 16
            Read("BF 5E 7F"),  // part 16 delay 127
            Read("B0 0A 00"),  // part 1 pan hard left: L63, not random
            Read("B0 01 40"),  // modulation: no part of a setting
        });
        using nolv::tables::MixParam;
        Setting expected;
        expected.SetMix(PartIndex(0, 10), MixParam::Level, 100);
        expected.SetMix(PartIndex(0, 11), MixParam::Reverb, 64);
        expected.SetMix(PartIndex(0, 2), MixParam::Chorus, 16);
        expected.SetMix(PartIndex(0, 16), MixParam::Delay, 127);
        expected.SetMix(PartIndex(0, 1), MixParam::Pan, 1);
        QVERIFY(read.setting == expected);
        QCOMPARE(read.used, std::size_t{5});
        QCOMPARE(read.unused.size(), std::size_t{1});
        QCOMPARE(read.unused[0].index, std::size_t{5});
    }

    // A song's event list: its system-exclusive messages and the mix controllers
    // before the first note.
    void setupMessagesInText() {
        const auto messages = SetupMessagesInText(
            "0001:01:000 SysEx F0 41 10 42 12 40 01 30 04 0B F7\n"
            "0001:01:010 B9 07 64\n"
            "B0 0A 36 B1 07 50 B0 01 40\n"
            "0002:01:000 90 3C 64\n"
            "0002:01:100 B0 07 10\n");
        QStringList texts;
        for (const Bytes& m : messages) texts << QString::fromStdString(nolv::gs::HexText(m));
        QCOMPARE(texts, (QStringList{"F0 41 10 42 12 40 01 30 04 0B F7", "B9 07 64", "B0 0A 36", "B1 07 50"}));
    }

    void panTexts_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("random") << 0 << "Rnd";
        QTest::newRow("left end") << 1 << "L63";
        QTest::newRow("left") << 54 << "L10";
        QTest::newRow("centre") << 64 << "C";
        QTest::newRow("right") << 65 << "R1";
        QTest::newRow("right end") << 127 << "R63";
    }
    void panTexts() {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(FieldValueText(*FindField("part3.pan"), value)), text);
    }

    void typeChangeKeepsEachTypesValues() {
        Setting s;
        s.SetType(16);
        s.SetParam(0, 10);
        s.SetType(21);
        QCOMPARE(s.param(0), Value());
        s.SetParam(0, 5);
        s.SetType(16);
        QCOMPARE(s.param(0), Value(10));
        s.SetType(21);
        QCOMPARE(s.param(0), Value(5));
        // Outside a row's range nothing is taken.
        s.SetType(16);
        s.SetParam(3, 21);  // Pre Dly Dev 0-20
        QCOMPARE(s.param(3), Value());
    }

    void readingAppliesAsTheModuleDoes() {
        const std::vector<Bytes> song = {
            Read("F0 41 10 42 12 40 01 33 64 28 F7"),        // 0 reverb level 100 ...
            Read("F0 41 10 42 12 40 01 30 04 0B F7"),        // 1 ... forgotten by the macro
            Read("F0 41 10 42 12 40 03 03 0A 30 F7"),        // 2 parameter before any type
            Read("F0 41 10 42 12 40 03 00 01 40 7C F7"),     // 3 type 16
            Read("F0 41 10 42 12 40 03 03 0A 30 F7"),        // 4 Pre Dly 10 ...
            Read("F0 41 10 42 12 40 03 00 01 50 6C F7"),     // 5 type 21 forgets it
            Read("F0 41 10 42 12 40 03 03 05 35 F7"),        // 6 Dly Tm L 5
            Read("F0 41 10 42 12 40 03 03 07 33 F7"),        // 7 later wins: 7
            Read("F0 41 10 42 12 40 41 22 01 5C F7"),        // 8 part 1 on
            Read("F0 41 10 42 12 50 41 22 00 4D F7"),        // 9 part B1 off
            Read("F0 43 10 4C 00 00 7E 00 F7"),              // 10 another maker's message
            Read("F0 41 10 42 12 40 03 17 28 7F F7"),        // 11 bad checksum
            Read("F0 41 10 42 11 40 03 00 00 00 02 3B F7"),  // 12 a data request
            Read("F0 41 10 42 12 40 00 04 7F 3D F7"),        // 13 master volume: not an effect
            Read("F0 41 11 42 12 40 03 1C 50 51 F7"),        // 14 another device ID is read too
        };
        const ReadSetup read = ReadMessages(song);
        Setting expected;
        expected.SetMacro(EffectType::Reverb, 4);
        expected.SetType(21);
        expected.SetParam(0, 7);
        expected.SetAssign(PartIndex(0, 1), Switch::On);
        expected.SetAssign(PartIndex(1, 1), Switch::Off);
        expected.SetSub(SubRow::Depth1, 0x50);
        QVERIFY(read.setting == expected);
        QCOMPARE(read.used, std::size_t{10});
        QCOMPARE(Reasons(read),
                 (QStringList{"2: insertion parameter before any type message: the type it belongs to is not known",
                              "10: manufacturer 43, expected 41 (Roland)", "11: checksum 7F, expected 7E",
                              "12: command 11 is RQ1 (data request), expected 12 (DT1, data set)",
                              "13: GS address 40 00 04 is not part of an effect setting"}));
        QCOMPARE(read.unused[1].message, song[10]);  // nothing of the file is lost
    }

    void resetForgetsWhatCameBefore() {
        const std::vector<Bytes> song = {
            Read("F0 41 10 42 12 40 41 22 01 5C F7"), Read("F0 41 10 42 12 40 00 7F 00 41 F7"),
            Read("F0 41 10 42 12 40 03 1F 00 1E F7"), Read("F0 7E 7F 09 01 F7"),
            Read("F0 41 10 42 12 40 01 3A 00 05 F7"),
        };
        const ReadSetup read = ReadMessages(song);
        Setting expected;
        expected.SetSysParam(EffectType::Chorus, 1, 0);
        QVERIFY(read.setting == expected);
        QCOMPARE(Reasons(read), QStringList{"3: GM System On resets the module; it is not part of an effect setting"});
        Setting withReset = ReadMessages(std::vector<Bytes>(song.begin(), song.begin() + 3)).setting;
        QVERIFY(withReset.gsReset());
        QCOMPARE(withReset.sub(SubRow::SendEq), Value(0));
        QCOMPARE(withReset.assign(0), Switch::Untouched);
    }

    void outOfRangeValuesAreListed() {
        const std::vector<Bytes> song = {
            Read("F0 41 10 42 12 40 03 00 01 40 7C F7"),  // 16 HexaChorus
            Read("F0 41 10 42 12 40 03 06 15 22 F7"),     // Pre Dly Dev 21 (0-20)
            Read("F0 41 10 42 12 40 03 09 01 33 F7"),     // no parameter at 09
            Read("F0 41 10 42 12 40 03 1F 02 1C F7"),     // send EQ switch 2
            Read("F0 41 10 42 12 40 01 30 08 07 F7"),     // reverb macro 8 (0-7)
        };
        QCOMPARE(Reasons(ReadMessages(song)),
                 (QStringList{"1: value 21 for  Pre Dly Dev of 16 HexaChorus is outside 0-20",
                              "2: 16 HexaChorus has no parameter at 40 03 09",
                              "3: value 2 for the send EQ switch is outside 0-1",
                              "4: value 8 for Reverb macro is outside 0-7"}));
    }

    void commandArguments() {
        Setting s;
        s.SetGsReset(true);
        s.SetType(16);
        s.SetParam(0, 10);
        s.SetMacro(EffectType::Reverb, 4);
        s.SetSysParam(EffectType::Delay, 1, 115);
        s.SetSysParam(EffectType::EQ, 3, 52);
        s.SetSub(SubRow::Depth2, 0);
        s.SetSub(SubRow::SendEq, 1);
        s.SetAssign(PartIndex(0, 1), Switch::On);
        s.SetEqSwitch(PartIndex(1, 2), Switch::Off);
        // Switches as 'setting' takes them: on or off.
        std::vector<std::string> expected = {
            "--reset",        "16",       "0=10",      "reverb.macro=4", "delay.time-center=115",
            "eq.low-gain=52", "depth2=0", "sendeq=on", "part1=on",       "eqpartb2=off"};
        QCOMPARE(CommandArguments(s), expected);
        QCOMPARE(CommandArguments(Setting{}), std::vector<std::string>{"-"});
        QVERIFY(FindField("Reverb.Character") != nullptr);
        QCOMPARE(FindField("chorus.send-lev-to-rev")->index, 6);
        QVERIFY(FindField("part17") == nullptr);
    }

    // Every parameter of every type at its lowest and highest value: the messages
    // read back give the same setting.
    void roundTripEveryType() {
        for (int type = 0; type < nolv::tables::kTypeCount; ++type) {
            for (const bool highest : {false, true}) {
                Setting s;
                s.SetType(type);
                const auto rows = nolv::tables::ParamTable(type);
                for (std::size_t p = 0; p < rows.size(); ++p)
                    s.SetParam(static_cast<int>(p), highest ? rows[p].max : rows[p].min);
                const ReadSetup read = ReadMessages(Messages(s));
                const QByteArray where = QByteArray::number(type) + (highest ? " highest" : " lowest");
                QVERIFY2(read.unused.empty(), where);
                QVERIFY2(read.setting == s, where);
            }
        }
    }

    void roundTripEveryOtherRow() {
        for (const bool highest : {false, true}) {
            Setting s;
            for (const Field& f : Fields()) SetFieldValue(s, f, highest ? f.max : f.min);
            for (const Field& f : Fields()) QCOMPARE(FieldValue(s, f), Value(highest ? f.max : f.min));
            const ReadSetup read = ReadMessages(Messages(s));
            QVERIFY(read.unused.empty());
            QVERIFY(read.setting == s);
        }
    }
};

QTEST_APPLESS_MAIN(TestEffectSetting)
#include "tst_effect_setting.moc"
