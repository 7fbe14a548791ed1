#include <QtTest>

#include "calc/sub_calc.hpp"
#include "calc/system_calc.hpp"
#include "message/exclusive.hpp"

using nolv::calc::CalcResult;
using nolv::insertion_sub::SubModel;
using nolv::system::EffectType;
using nolv::system::Mode;
using nolv::system::SystemModel;

Q_DECLARE_METATYPE(EffectType)
Q_DECLARE_METATYPE(Mode)

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The tab state as a user reaches it: part, effect type, Macro/Param., entry, value.
SystemModel MakeSystem(EffectType effect, Mode mode, int position, int value, int part) {
    SystemModel m;
    m.SetEqPart(part);
    m.SelectEffect(effect);
    m.SelectMode(mode);
    if (mode == Mode::Macro) m.SelectMacro(position);
    if (mode == Mode::Param) m.SelectParam(position);
    m.SetValue(value);
    return m;
}

SubModel MakeSub(int target, int level, int control, int source, int depth, bool eqOn) {
    SubModel m;
    m.SelectTarget(target);
    m.SetLevel(level);
    m.SelectControl(control);
    m.SelectSource(source);
    m.SetDepth(depth);
    m.SetSendEqOn(eqOn);
    return m;
}

}  // namespace

class TestSystemCalc : public QObject {
    Q_OBJECT

private slots:
    void systemMessages_data() {
        QTest::addColumn<EffectType>("effect");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("text");
        QTest::newRow("macro reverb hall2") << EffectType::Reverb << Mode::Macro << 4 << 0 << 1
                                            << "Reverb ： Hall2(Default)" << "F0 41 10 42 12 40 01 30 04 0B F7";
        QTest::newRow("macro chorus, sum 128") << EffectType::Chorus << Mode::Macro << 7 << 0 << 1
                                               << "Chorus ： Short Delay(FB)"
                                               << "F0 41 10 42 12 40 01 38 07 00 F7";
        QTest::newRow("macro delay last") << EffectType::Delay << Mode::Macro << 9 << 0 << 1
                                          << "Delay ： [88] PanRepeat" << "F0 41 10 42 12 40 01 50 09 66 F7";
        QTest::newRow("chorus level 64") << EffectType::Chorus << Mode::Param << 1 << 64 << 1
                                         << "Chorus ： Level [64]" << "F0 41 10 42 12 40 01 3A 40 45 F7";
        QTest::newRow("reverb level 64") << EffectType::Reverb << Mode::Param << 2 << 64 << 1
                                         << "Reverb ： Level [64]" << "F0 41 10 42 12 40 01 33 40 4C F7";
        QTest::newRow("delay time center 1") << EffectType::Delay << Mode::Param << 1 << 1 << 1
                                             << "Delay ： [88] Time Center [1]"
                                             << "F0 41 10 42 12 40 01 52 01 6C F7";
        QTest::newRow("eq on part 10") << EffectType::EQ << Mode::Param << 0 << 0 << 10
                                       << "EQ ： [88] EQ ON [Part：10]" << "F0 41 10 42 12 40 40 20 01 5F F7";
        QTest::newRow("eq off part 11") << EffectType::EQ << Mode::Param << 1 << 0 << 11
                                        << "EQ ： [88] EQ OFF [Part：11]" << "F0 41 10 42 12 40 4A 20 00 56 F7";
        QTest::newRow("eq on part 1") << EffectType::EQ << Mode::Param << 0 << 0 << 1
                                      << "EQ ： [88] EQ ON [Part：1]" << "F0 41 10 42 12 40 41 20 01 5E F7";
        QTest::newRow("eq on part 16") << EffectType::EQ << Mode::Param << 0 << 0 << 16
                                       << "EQ ： [88] EQ ON [Part：16]" << "F0 41 10 42 12 40 4F 20 01 50 F7";
        QTest::newRow("eq low gain 61, sum 128") << EffectType::EQ << Mode::Param << 3 << 61 << 1
                                                 << "EQ ： [88] EQ Low Gain [61]"
                                                 << "F0 41 10 42 12 40 02 01 3D 00 F7";
    }
    void systemMessages() {
        QFETCH(EffectType, effect);
        QFETCH(Mode, mode);
        QFETCH(int, position);
        QFETCH(int, value);
        QFETCH(int, part);
        QFETCH(QString, description);
        QFETCH(QString, text);
        const CalcResult r = nolv::calc::CalcSysEffect(MakeSystem(effect, mode, position, value, part));
        QVERIFY(r.ok);
        QCOMPARE(Q(r.description), description);
        QCOMPARE(Q(r.message), text);
    }

    // Every parameter entry with its address and address sum; the message must be
    // the one built from exactly that address and sum.
    void parameterAddresses_data() {
        QTest::addColumn<EffectType>("effect");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("sum");
        struct Row {
            EffectType effect;
            int position;
            const char* entry;
            const char* address;
            int sum;
        };
        const Row rows[] = {
            {EffectType::Reverb, 0, "Character", "40 01 31", 114},
            {EffectType::Reverb, 1, "Pre-LPF", "40 01 32", 115},
            {EffectType::Reverb, 2, "Level", "40 01 33", 116},
            {EffectType::Reverb, 3, "Time", "40 01 34", 117},
            {EffectType::Reverb, 4, "Delay Feedback", "40 01 35", 118},
            {EffectType::Reverb, 5, "[88] Pre-Dly Time", "40 01 37", 120},
            {EffectType::Chorus, 0, "Pre-LPF", "40 01 39", 122},
            {EffectType::Chorus, 1, "Level", "40 01 3A", 123},
            {EffectType::Chorus, 2, "Feedback", "40 01 3B", 124},
            {EffectType::Chorus, 3, "Delay", "40 01 3C", 125},
            {EffectType::Chorus, 4, "Rate", "40 01 3D", 126},
            {EffectType::Chorus, 5, "Depth", "40 01 3E", 127},
            {EffectType::Chorus, 6, "Send Lev To Rev", "40 01 3F", 128},
            {EffectType::Chorus, 7, "[88] Lev To Dly", "40 01 40", 129},
            {EffectType::Delay, 0, "[88] Pre-LPF", "40 01 51", 146},
            {EffectType::Delay, 1, "[88] Time Center", "40 01 52", 147},
            {EffectType::Delay, 2, "[88] Time Ratio Left", "40 01 53", 148},
            {EffectType::Delay, 3, "[88] Time Ratio Right", "40 01 54", 149},
            {EffectType::Delay, 4, "[88] Level Center", "40 01 55", 150},
            {EffectType::Delay, 5, "[88] Level Left", "40 01 56", 151},
            {EffectType::Delay, 6, "[88] Level Right", "40 01 57", 152},
            {EffectType::Delay, 7, "[88] Level", "40 01 58", 153},
            {EffectType::Delay, 8, "[88] Feedback", "40 01 59", 154},
            {EffectType::Delay, 9, "[88] Send Level To Rev", "40 01 5A", 155},
            {EffectType::EQ, 2, "[88] EQ Low Freq", "40 02 00", 66},
            {EffectType::EQ, 3, "[88] EQ Low Gain", "40 02 01", 67},
            {EffectType::EQ, 4, "[88] EQ High Freq", "40 02 02", 68},
            {EffectType::EQ, 5, "[88] EQ High Gain", "40 02 03", 69},
        };
        for (const Row& r : rows)
            QTest::addRow("%s %s", r.address, r.entry)
                << r.effect << r.position << QString::fromUtf8(r.entry) << r.address << r.sum;
    }
    void parameterAddresses() {
        QFETCH(EffectType, effect);
        QFETCH(int, position);
        QFETCH(QString, entry);
        QFETCH(QString, address);
        QFETCH(int, sum);
        const SystemModel m = MakeSystem(effect, Mode::Param, position, 0, 1);
        QCOMPARE(Q(m.paramText()), entry);
        const CalcResult r = nolv::calc::CalcSysEffect(m);
        const auto expected = nolv::message::MakeExclusive(address.toStdString(), sum, m.value());
        QCOMPARE(Q(r.message), Q(expected.text));
        QCOMPARE(Q(r.description), Q(nolv::system::EffectCaption(effect)) + QStringLiteral(" ： ") + entry +
                                       QStringLiteral(" [%1]").arg(m.value()));
    }

    void incompleteChoicesAreErrors_data() {
        QTest::addColumn<EffectType>("effect");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("hint");
        const QString incomplete = QStringLiteral("該当項目を全て選択してください。");
        QTest::newRow("nothing chosen") << EffectType::None << Mode::None << incomplete;
        QTest::newRow("macro without effect") << EffectType::None << Mode::Macro << incomplete;
        QTest::newRow("param without effect") << EffectType::None << Mode::Param << incomplete;
        QTest::newRow("effect without mode") << EffectType::Reverb << Mode::None << incomplete;
        QTest::newRow("macro with EQ") << EffectType::EQ << Mode::Macro
                                       << QStringLiteral("EQはパラメータの取得のみ可能");
    }
    void incompleteChoicesAreErrors() {
        QFETCH(EffectType, effect);
        QFETCH(Mode, mode);
        QFETCH(QString, hint);
        SystemModel m;
        m.SelectEffect(effect);
        m.SelectMode(mode);
        const CalcResult r = nolv::calc::CalcSysEffect(m);
        QVERIFY(!r.ok);
        QCOMPARE(Q(r.description), QStringLiteral("Error !"));
        QCOMPARE(Q(r.message), hint);
    }

    void subMessages_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("eqOn");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("text");
        QTest::newRow("send to reverb 64") << 0 << 64 << 1 << 0 << 64 << true << 0 << "Reverb[64]"
                                           << "F0 41 10 42 12 40 03 17 40 66 F7";
        QTest::newRow("send to chorus 100") << 1 << 100 << 1 << 0 << 64 << true << 0 << "Chorus[100]"
                                            << "F0 41 10 42 12 40 03 18 64 41 F7";
        QTest::newRow("send to delay 0") << 2 << 0 << 1 << 0 << 64 << true << 0 << "Delay[0]"
                                         << "F0 41 10 42 12 40 03 19 00 24 F7";
        QTest::newRow("source 1 [96]") << 0 << 0 << 1 << 96 << 64 << true << 1 << "[96]"
                                       << "F0 41 10 42 12 40 03 1B 60 42 F7";
        QTest::newRow("source 2 bend") << 0 << 0 << 2 << 113 << 64 << true << 1 << "Bend"
                                       << "F0 41 10 42 12 40 03 1D 71 2F F7";
        QTest::newRow("depth 1 at 64") << 0 << 0 << 1 << 0 << 64 << true << 2 << "[64]"
                                       << "F0 41 10 42 12 40 03 1C 40 61 F7";
        QTest::newRow("depth 2 at 0") << 0 << 0 << 2 << 0 << 0 << true << 2 << "[0]"
                                      << "F0 41 10 42 12 40 03 1E 00 1F F7";
        QTest::newRow("send EQ on") << 0 << 0 << 1 << 0 << 64 << true << 3 << "[ON]"
                                    << "F0 41 10 42 12 40 03 1F 01 1D F7";
        QTest::newRow("send EQ off") << 0 << 0 << 1 << 0 << 64 << false << 3 << "[OFF]"
                                     << "F0 41 10 42 12 40 03 1F 00 1E F7";
    }
    void subMessages() {
        QFETCH(int, target);
        QFETCH(int, level);
        QFETCH(int, control);
        QFETCH(int, source);
        QFETCH(int, depth);
        QFETCH(bool, eqOn);
        QFETCH(int, row);
        QFETCH(QString, description);
        QFETCH(QString, text);
        const SubModel m = MakeSub(target, level, control, source, depth, eqOn);
        const nolv::calc::SubMessages all = nolv::calc::CalcSubMessages(m);
        const CalcResult rows[] = {all.sendLevel, all.controlSource, all.controlDepth, all.sendEqSwitch};
        const CalcResult single[] = {nolv::calc::CalcSendLevel(m), nolv::calc::CalcControlSource(m),
                                     nolv::calc::CalcControlDepth(m), nolv::calc::CalcSendEqSwitch(m)};
        const CalcResult& r = rows[row];
        QVERIFY(r == single[row]);
        QVERIFY(r.ok);
        QCOMPARE(Q(r.description), description);
        QCOMPARE(Q(r.message), text);
    }

    void subCaptionsFollowControlNumber_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("depth");
        QTest::newRow("1") << 1 << "EFX Control Source 1" << "EFX Control Depth 1";
        QTest::newRow("2") << 2 << "EFX Control Source 2" << "EFX Control Depth 2";
    }
    void subCaptionsFollowControlNumber() {
        QFETCH(int, control);
        QFETCH(QString, source);
        QFETCH(QString, depth);
        const auto all = nolv::calc::CalcSubMessages(MakeSub(0, 0, control, 0, 64, true));
        QCOMPARE(Q(all.sourceCaption), source);
        QCOMPARE(Q(all.depthCaption), depth);
    }
};

QTEST_APPLESS_MAIN(TestSystemCalc)
#include "tst_system_calc.moc"
