// Knobs bound to rows: which messages are knobs, a binding's line in the settings
// file and back (bad entries left out), one controller per row and one row per
// controller, and a knob turned setting its row over the row's whole range with
// the message the module needs.

#include <QTest>

#include "core/effect_setting/controller_bindings.hpp"

using namespace nolv::effect_setting;

Q_DECLARE_METATYPE(nolv::gs::Bytes)

namespace {

nolv::gs::Bytes Hex(const char* text) { return nolv::gs::ReadHexText(text).bytes; }
QString Hex(const nolv::gs::Bytes& b) { return QString::fromStdString(nolv::gs::HexText(b)); }

}  // namespace

class TestControllerBindings : public QObject {
    Q_OBJECT

private slots:
    void knobsAreControlChanges_data() {
        QTest::addColumn<nolv::gs::Bytes>("message");
        QTest::addColumn<int>("channel");  // -1: not a knob
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("value");
        QTest::newRow("channel 1") << Hex("B0 4A 7F") << 0 << 74 << 127;
        QTest::newRow("channel 16") << Hex("BF 07 00") << 15 << 7 << 0;
        QTest::newRow("all notes off is no knob") << Hex("B0 7B 00") << -1 << 0 << 0;
        QTest::newRow("note on") << Hex("90 40 64") << -1 << 0 << 0;
        QTest::newRow("running status part") << Hex("4A 10") << -1 << 0 << 0;
        QTest::newRow("data byte out of range") << Hex("B0 4A 80") << -1 << 0 << 0;
        QTest::newRow("system exclusive") << Hex("F0 41 10 42 12 40 03 17 28 7E F7") << -1 << 0 << 0;
    }
    void knobsAreControlChanges() {
        QFETCH(nolv::gs::Bytes, message);
        QFETCH(int, channel);
        const auto change = AsControlChange(message);
        QCOMPARE(change.has_value(), channel >= 0);
        if (!change) return;
        QCOMPARE(change->controller.channel, channel);
        QFETCH(int, number);
        QFETCH(int, value);
        QCOMPARE(change->controller.number, number);
        QCOMPARE(change->value, value);
    }

    void oneControllerPerRowAndOneRowPerController() {
        ControllerBindings b;
        b.Bind({0, 74}, "param2");
        b.Bind({0, 91}, "reverb");
        b.Bind({1, 74}, "part3.pan");
        QCOMPARE(QString::fromStdString(b.Text()), "param2=1:74;reverb=1:91;part3.pan=2:74");
        b.Bind({0, 74}, "chorus");  // the knob moves another row now
        b.Bind({2, 10}, "reverb");  // the row has another knob now
        QCOMPARE(QString::fromStdString(b.Text()), "part3.pan=2:74;chorus=1:74;reverb=3:10");
        QCOMPARE(b.RowOf({0, 74}).value_or(""), "chorus");
        QVERIFY(!b.RowOf({0, 91}));
        QVERIFY(b.Forget("chorus"));
        QVERIFY(!b.Forget("chorus"));
        QVERIFY(!b.ControllerOf("chorus"));
        QCOMPARE(b.ControllerOf("reverb")->number, 10);
    }

    void theSettingsLineIsReadBack() {
        const auto b = ControllerBindings::FromText(
            "param2=1:74;reverb=16:91;nosuchrow=1:1;param21=1:2;param0=1:3;chorus=17:5;delay=1:120;"
            "part1.level=0:7;garbage;=1:4;eq.low-gain=2:x;part16.pan=2:10");
        QCOMPARE(QString::fromStdString(b.Text()), "param2=1:74;reverb=16:91;part16.pan=2:10");
        QVERIFY(ControllerBindings::FromText("").empty());
    }

    // Each row kind over its whole range, with the message a knob's value sends.
    void aKnobSetsItsRow_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("controller");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("message");
        // 01 Stereo-EQ's Low Gain, 52-76 (-12..+12 dB).
        QTest::newRow("insertion bottom") << "param2" << 0 << 52 << "F0 41 10 42 12 40 03 04 34 05 F7";
        QTest::newRow("insertion top") << "param2" << 127 << 76 << "F0 41 10 42 12 40 03 04 4C 6D F7";
        QTest::newRow("insertion middle") << "param2" << 64 << 64 << "F0 41 10 42 12 40 03 04 40 79 F7";
        QTest::newRow("send level") << "reverb" << 40 << 40 << "F0 41 10 42 12 40 03 17 28 7E F7";
        QTest::newRow("part level") << "part1.level" << 100 << 100 << "F0 41 10 42 12 40 11 19 64 32 F7";
        QTest::newRow("assign switch on") << "part1" << 127 << 1 << "F0 41 10 42 12 40 41 22 01 5C F7";
    }
    void aKnobSetsItsRow() {
        QFETCH(QString, row);
        QFETCH(int, controller);
        QFETCH(int, value);
        QFETCH(QString, message);
        Setting s;
        s.SetType(1);  // 01 Stereo-EQ
        const auto move = TurnKnob(s, row.toStdString(), controller, 0x10);
        QVERIFY(move);
        QCOMPARE(move->value, value);
        QVERIFY(move->changed);
        QCOMPARE(Hex(move->message), message);
        // The same value again changes nothing.
        QVERIFY(!TurnKnob(s, row.toStdString(), controller, 0x10)->changed);
    }

    void aParameterMovesOnlyWhereTheTypeHasIt() {
        Setting s;
        QVERIFY(!TurnKnob(s, "param1", 64, 0x10));  // no type set
        s.SetType(1);
        QVERIFY(!TurnKnob(s, "param20", 64, 0x10));  // 01 Stereo-EQ has fewer
        QVERIFY(!TurnKnob(s, "nosuchrow", 64, 0x10));
        QVERIFY(TurnKnob(s, "param1", 64, 0x10));
    }
};

QTEST_APPLESS_MAIN(TestControllerBindings)
#include "tst_controller_bindings.moc"
