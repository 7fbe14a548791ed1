// Values with their units, as the Effect Setup window shows them: every rule at its
// bottom, a middle value and its top, every table row covered by the unit table,
// and the setting's other rows (sends, depths, switches, pans, system effects).
// "−" in the expected texts is U+2212, the real minus sign.
#include <QtTest>

#include "core/effect_setting/field_units.hpp"
#include "core/tables/insertion_params.hpp"
#include "core/tables/system_params.hpp"
#include "core/tables/value_units.hpp"

using namespace nolv::rules;
using nolv::tables::ParamRow;

Q_DECLARE_METATYPE(nolv::rules::Rule)

class TestValueUnits : public QObject {
    Q_OBJECT

private slots:
    void ruleValues_data();
    void ruleValues();
    void everyRowHasAUnit();
    void tableRows();
    void fieldValues_data();
    void fieldValues();
};

#define ROW(rule, max, v, text) QTest::addRow("%s %d", #rule, v) << Rule(&rule) << max << v << QStringLiteral(text)

void TestValueUnits::ruleValues_data() {
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    // Plain numbers: the value without the range it belongs to.
    ROW(ViewValueMax, 127, 0, "0");
    ROW(ViewValueMax, 127, 64, "64");
    ROW(ViewValueMax, 127, 127, "127");
    ROW(ViewSendLevel, 127, 0, "0");
    ROW(ViewSendLevel, 127, 127, "127");
    ROW(ViewOneBasedOf5, 4, 0, "1");
    ROW(ViewOneBasedOf5, 4, 4, "5");
    ROW(ViewOneBased, 8, 0, "1");
    ROW(ViewOneBased, 8, 8, "9");
    ROW(ViewEighth, 127, 0, "0");
    ROW(ViewEighth, 127, 64, "8");
    ROW(ViewEighth, 127, 127, "15");
    ROW(ViewEqQ, 4, 0, "0.5");
    ROW(ViewEqQ, 4, 4, "9.0");
    ROW(ViewRatio, 3, 0, "1.5:1");
    ROW(ViewRatio, 3, 3, "100:1");
    ROW(ViewAzimuth, 127, 0, "L180");
    ROW(ViewAzimuth, 127, 64, "0");
    ROW(ViewAzimuth, 127, 127, "R180");

    // Pans.
    ROW(ViewPan63, 127, 0, "L64");
    ROW(ViewPan63, 127, 32, "L32");
    ROW(ViewPan63, 127, 64, "C");
    ROW(ViewPan63, 127, 96, "R32");
    ROW(ViewPan63, 127, 127, "R63");

    // Gains.
    ROW(ViewPlusMinus12, 76, 52, "−12 dB");
    ROW(ViewPlusMinus12, 76, 64, "0 dB");
    ROW(ViewPlusMinus12, 76, 76, "+12 dB");
    ROW(ViewEqGain, 76, 52, "−12 dB");
    ROW(ViewEqGain, 76, 63, "−1 dB");
    ROW(ViewEqGain, 76, 76, "+12 dB");
    ROW(ViewPostGain, 3, 0, "0 dB");
    ROW(ViewPostGain, 3, 1, "+6 dB");
    ROW(ViewPostGain, 3, 3, "+18 dB");

    // Signed offsets without a unit.
    ROW(ViewDepthDev, 84, 44, "−20");
    ROW(ViewDepthDev, 84, 64, "0");
    ROW(ViewDepthDev, 84, 84, "+20");
    ROW(ViewFeedback, 127, 0, "−64");
    ROW(ViewFeedback, 127, 64, "0");
    ROW(ViewFeedback, 127, 127, "+63");

    // Pitch.
    ROW(ViewPitchCoarse, 76, 40, "−24 semi");
    ROW(ViewPitchCoarse, 76, 64, "0 semi");
    ROW(ViewPitchCoarse, 76, 76, "+12 semi");
    ROW(ViewPitchFine, 114, 14, "−100 cent");
    ROW(ViewPitchFine, 114, 64, "0 cent");
    ROW(ViewPitchFine, 114, 114, "+100 cent");

    // Percentages.
    ROW(ViewFeedbackPercent, 113, 15, "−98%");
    ROW(ViewFeedbackPercent, 113, 64, "0%");
    ROW(ViewFeedbackPercent, 113, 113, "+98%");
    ROW(ViewDepthPercent, 127, 0, "−100%");
    ROW(ViewDepthPercent, 127, 32, "−50%");
    ROW(ViewDepthPercent, 127, 64, "0%");
    ROW(ViewDepthPercent, 127, 127, "+100%");
    ROW(ViewRatioPercent, 120, 1, "4%");
    ROW(ViewRatioPercent, 120, 24, "100%");
    ROW(ViewRatioPercent, 120, 120, "500%");

    // Angles.
    ROW(ViewTwice, 90, 0, "0°");
    ROW(ViewTwice, 90, 45, "90°");
    ROW(ViewTwice, 90, 90, "180°");

    // Times.
    ROW(ViewDelay100, 127, 0, "0.0 ms");
    ROW(ViewDelay100, 127, 55, "7.5 ms");
    ROW(ViewDelay100, 127, 127, "100 ms");
    ROW(ViewDelay500, 127, 0, "0.0 ms");
    ROW(ViewDelay500, 127, 100, "140 ms");
    ROW(ViewDelay500, 127, 127, "500 ms");
    ROW(ViewDelay1000Fine550, 115, 0, "200 ms");
    ROW(ViewDelay1000Fine550, 115, 70, "550 ms");
    ROW(ViewDelay1000Fine550, 115, 115, "1000 ms");
    ROW(ViewDelay1000Fine600, 127, 0, "200 ms");
    ROW(ViewDelay1000Fine600, 127, 80, "600 ms");
    ROW(ViewDelay1000Fine600, 127, 127, "1000 ms");
    ROW(ViewMs5, 127, 0, "0 ms");
    ROW(ViewMs5, 127, 64, "320 ms");
    ROW(ViewMs5, 127, 127, "635 ms");
    ROW(ViewDelayTime, 115, 1, "0.1 ms");
    ROW(ViewDelayTime, 115, 21, "2.2 ms");
    ROW(ViewDelayTime, 115, 80, "100 ms");
    ROW(ViewDelayTime, 115, 114, "950 ms");
    ROW(ViewDelayTime, 115, 115, "1.0 s");

    // Rates.
    ROW(ViewRate10, 127, 0, "0.05 Hz");
    ROW(ViewRate10, 127, 99, "5.00 Hz");
    ROW(ViewRate10, 127, 127, "10.00 Hz");
    ROW(ViewRate5, 127, 0, "0.05 Hz");
    ROW(ViewRate5, 127, 127, "6.40 Hz");

    // Frequencies: kHz from 1000 Hz on.
    ROW(ViewFreq200To6300, 127, 0, "200 Hz");
    ROW(ViewFreq200To6300, 127, 56, "1 kHz");
    ROW(ViewFreq200To6300, 127, 64, "1.25 kHz");
    ROW(ViewFreq200To6300, 127, 127, "6.3 kHz");
    ROW(ViewFreq250To8000, 127, 0, "250 Hz");
    ROW(ViewFreq250To8000, 127, 96, "4 kHz");
    ROW(ViewFreq250To8000, 127, 127, "8 kHz");
    ROW(ViewFreq315Bypass, 127, 0, "315 Hz");
    ROW(ViewFreq315Bypass, 127, 80, "3.15 kHz");
    ROW(ViewFreq315Bypass, 127, 119, "8 kHz");
    ROW(ViewFreq315Bypass, 127, 127, "Bypass");
    ROW(ViewFreq250Bypass, 127, 0, "250 Hz");
    ROW(ViewFreq250Bypass, 127, 112, "6.3 kHz");
    ROW(ViewFreq250Bypass, 127, 127, "Bypass");
    ROW(ViewCutoff8000, 127, 0, "100 Hz");
    ROW(ViewCutoff8000, 127, 55, "1 kHz");
    ROW(ViewCutoff8000, 127, 56, "1.1 kHz");
    ROW(ViewCutoff8000, 127, 127, "8 kHz");
    ROW(ViewLowFreq200, 1, 0, "200 Hz");
    ROW(ViewLowFreq200, 1, 1, "400 Hz");
    ROW(ViewHiFreq4k, 1, 0, "4 kHz");
    ROW(ViewHiFreq4k, 1, 1, "8 kHz");
    ROW(ViewEqLowFreq, 1, 0, "200 Hz");
    ROW(ViewEqLowFreq, 1, 1, "400 Hz");
    ROW(ViewEqHighFreq, 1, 0, "3 kHz");
    ROW(ViewEqHighFreq, 1, 1, "6 kHz");
    ROW(ViewHumType, 1, 0, "50 Hz");
    ROW(ViewHumType, 1, 1, "60 Hz");

    // Named choices, without the list they come from.
    ROW(ViewOffOn, 1, 0, "Off");
    ROW(ViewOffOn, 1, 1, "On");
    ROW(ViewAmpType, 3, 0, "Small");
    ROW(ViewAmpType, 3, 1, "BltIn");
    ROW(ViewAmpType, 3, 3, "3-Stk");
    ROW(ViewLpfBpf, 1, 0, "LPF");
    ROW(ViewLpfBpf, 1, 1, "BPF");
    ROW(ViewVowel, 4, 0, "a");
    ROW(ViewVowel, 4, 2, "u");
    ROW(ViewVowel, 4, 4, "o");
    ROW(ViewPolarity, 1, 0, "Down");
    ROW(ViewPolarity, 1, 1, "Up");
    ROW(ViewModWave, 4, 0, "Tri");
    ROW(ViewModWave, 4, 4, "Saw2");
    ROW(ViewPreFilter, 2, 0, "Off");
    ROW(ViewPreFilter, 2, 2, "HPF");
    ROW(ViewOdSelect, 1, 0, "Odrv");
    ROW(ViewOdSelect, 1, 1, "Dist");
    ROW(ViewOutput, 1, 0, "Speaker");
    ROW(ViewOutput, 1, 1, "Phone");
    ROW(ViewFbMode, 1, 1, "Cross");
    ROW(ViewNormInvert, 1, 1, "Invert");
    ROW(ViewReverbType, 5, 0, "Room1");
    ROW(ViewReverbType, 5, 5, "Hall2");
    ROW(ViewGateType, 3, 0, "Norm");
    ROW(ViewGateType, 3, 3, "Sweep2");
    ROW(ViewClockwise, 1, 0, "-");
    ROW(ViewClockwise, 1, 1, "+");
    ROW(ViewNoiseColor, 1, 1, "Pink");
    ROW(ViewDiscType, 3, 0, "LP");
    ROW(ViewDiscType, 3, 3, "RND");
    ROW(ViewMonoStereo, 1, 1, "Stereo");
    ROW(ViewCfSelect, 1, 1, "Flanger");
    ROW(ViewTremPan, 1, 1, "Pan");
    ROW(ViewDownUp, 1, 0, "Down");
    ROW(ViewDownUp, 1, 1, "Up");

    // No text of the rule's own for the value: the plain number.
    ROW(ViewPostGain, 3, 4, "4");
    // A hint is not a value: kept whole.
    ROW(ViewEqPartHint, 1, 0, "Select Part Numnber.");
}

void TestValueUnits::ruleValues() {
    QFETCH(Rule, rule);
    QFETCH(int, max);
    QFETCH(int, value);
    QFETCH(QString, text);
    const ParamRow row{.text = " Row", .low = 0x03, .min = 0, .max = max, .rule = rule};
    QCOMPARE(QString::fromStdString(nolv::tables::ValueWithUnit(row, value)), text);
}

void TestValueUnits::everyRowHasAUnit() {
    for (int n = 0; n < nolv::tables::kTypeCount; ++n)
        for (const ParamRow& row : nolv::tables::ParamTable(n))
            QVERIFY2(nolv::tables::HasUnitForm(row.rule),
                     qPrintable(
                         QStringLiteral("type %1%2").arg(n).arg(QString::fromUtf8(row.text.data(), row.text.size()))));
    using nolv::tables::EffectType;
    for (const EffectType e : {EffectType::Reverb, EffectType::Chorus, EffectType::Delay, EffectType::EQ})
        for (const ParamRow& row : nolv::tables::ParamRows(e))
            QVERIFY2(nolv::tables::HasUnitForm(row.rule), row.text.data());
}

void TestValueUnits::tableRows() {
    // The rows as the tables hold them: 01 Stereo -EQ Low Freq and Hi Gain, 29 2 Pitch
    // Shifter Coarse 1, 10 StereoFlanger Rate at its top.
    const auto eq = nolv::tables::ParamTable(1);
    QCOMPARE(QString::fromStdString(nolv::tables::ValueWithUnit(eq[0], 1)), QStringLiteral("400 Hz"));
    QCOMPARE(QString::fromStdString(nolv::tables::ValueWithUnit(eq[3], 58)), QStringLiteral("−6 dB"));
    QCOMPARE(QString::fromStdString(nolv::tables::ValueWithUnit(nolv::tables::ParamTable(29)[0], 76)),
             QStringLiteral("+12 semi"));
    QCOMPARE(QString::fromStdString(nolv::tables::ValueWithUnit(nolv::tables::ParamTable(10)[3], 127)),
             QStringLiteral("10.00 Hz"));
}

void TestValueUnits::fieldValues_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* field, int value, const char* text) {
        QTest::addRow("%s %d", field, value) << QString::fromLatin1(field) << value << QString::fromUtf8(text);
    };
    row("reverb", 0, "0");  // the sends
    row("delay", 127, "127");
    row("depth1", 0, "−100%");
    row("depth2", 64, "0%");
    row("depth1", 127, "+100%");
    row("source1", 1, "Modulation");
    row("sendeq", 0, "Off");
    row("sendeq", 1, "On");
    row("part1", 1, "On");
    row("eqpartb16", 0, "Off");
    row("part3.pan", 0, "Rnd");
    row("part3.pan", 32, "L32");
    row("part3.pan", 64, "C");
    row("part3.pan", 96, "R32");
    row("part1.level", 100, "100");
    row("reverb.macro", 4, "Hall2(Default)");
    row("reverb.level", 64, "64");
    row("chorus.rate", 127, "127");
    row("delay.time-center", 1, "0.1 ms");
    row("delay.time-center", 115, "1.0 s");
    row("delay.time-ratio-left", 120, "500%");
    row("delay.feedback", 0, "−64");
    row("delay.feedback", 127, "+63");
    row("eq.low-freq", 1, "400 Hz");
    row("eq.low-gain", 52, "−12 dB");
    row("eq.high-freq", 0, "3 kHz");
    row("eq.high-gain", 76, "+12 dB");
}

void TestValueUnits::fieldValues() {
    QFETCH(QString, field);
    QFETCH(int, value);
    QFETCH(QString, text);
    const auto* f = nolv::effect_setting::FindField(field.toStdString());
    QVERIFY(f);
    QCOMPARE(QString::fromStdString(nolv::effect_setting::FieldValueWithUnit(*f, value)), text);
}

QTEST_APPLESS_MAIN(TestValueUnits)
#include "tst_value_units.moc"
