// Which message a value change on a tab sends, the saved port's name matching,
// the file form of a name and the MIDI settings.

#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <optional>

#include "core/calc/audition.hpp"
#include "core/midi/midi_file.hpp"
#include "core/midi/port_name.hpp"
#include "core/settings/schema.hpp"

using nolv::midi::Message;
using namespace nolv::calc;
using nolv::system::EffectType;
using nolv::system::Mode;

namespace {

using Heard = std::optional<Message>;
const Heard kNothing = std::nullopt;

}  // namespace

class TstAudition : public QObject {
    Q_OBJECT

private slots:
    void insertionChanges() {
        nolv::insertion::InsertionModel m;
        m.SelectCategory(0);  // Filter: 01 Stereo -EQ, Low Freq at its minimum
        QCOMPARE(InsertionAudition(m, InsertionEdit::Category),
                 Heard(Message{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x00, 0x01, 0x00, 0x3C, 0xF7}));
        QCOMPARE(InsertionAudition(m, InsertionEdit::Type),
                 Heard(Message{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x00, 0x01, 0x00, 0x3C, 0xF7}));
        m.SetValue(1);
        QCOMPARE(InsertionAudition(m, InsertionEdit::Value),
                 Heard(Message{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x03, 0x01, 0x39, 0xF7}));
        m.SetPart(10);
        QCOMPARE(InsertionAudition(m, InsertionEdit::Part),
                 Heard(Message{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x40, 0x22, 0x01, 0x5D, 0xF7}));
        m.SetAssignOn(false);
        QCOMPARE(InsertionAudition(m, InsertionEdit::Assign),
                 Heard(Message{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x40, 0x22, 0x00, 0x5E, 0xF7}));
        // Choosing which parameter to edit changes nothing on the module.
        QCOMPARE(InsertionAudition(m, InsertionEdit::Param), kNothing);
    }

    void systemChanges() {
        nolv::system::SystemModel m;
        m.SelectEffect(EffectType::Reverb);
        QCOMPARE(SystemAudition(m, SystemEdit::Effect), kNothing);
        m.SelectMode(Mode::Macro);
        QCOMPARE(SystemAudition(m, SystemEdit::Mode), kNothing);
        m.SelectMacro(4);
        QCOMPARE(SystemAudition(m, SystemEdit::Macro),
                 Heard(Message{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x30, 0x04, 0x0B, 0xF7}));
        m.SelectMode(Mode::Param);
        m.SelectParam(2);  // Level
        QCOMPARE(SystemAudition(m, SystemEdit::Param), kNothing);
        m.SetValue(64);
        QCOMPARE(SystemAudition(m, SystemEdit::Value),
                 Heard(Message{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x33, 0x40, 0x4C, 0xF7}));
        QCOMPARE(SystemAudition(m, SystemEdit::EqPart), kNothing);
        // The EQ on/off entries: the entry and the part are the values.
        m.SelectEffect(EffectType::EQ);
        m.SelectMode(Mode::Param);
        m.SelectParam(1);  // [88] EQ OFF
        m.SetEqPart(11);
        QCOMPARE(SystemAudition(m, SystemEdit::Param),
                 Heard(Message{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x4A, 0x20, 0x00, 0x56, 0xF7}));
        QCOMPARE(SystemAudition(m, SystemEdit::EqPart),
                 Heard(Message{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x4A, 0x20, 0x00, 0x56, 0xF7}));
    }

    void subChanges() {
        nolv::insertion_sub::SubModel m;
        m.SelectTarget(1);
        QCOMPARE(SubAudition(m, SubEdit::Target), kNothing);
        m.SelectTarget(0);
        m.SetLevel(100);
        QCOMPARE(SubAudition(m, SubEdit::Level),
                 Heard(Message{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x17, 0x64, 0x42, 0xF7}));
        m.SelectControl(2);
        QCOMPARE(SubAudition(m, SubEdit::Control), kNothing);
        m.SelectSource(7);
        QCOMPARE(SubAudition(m, SubEdit::Source),
                 Heard(Message{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x1D, 0x07, 0x19, 0xF7}));
        m.SelectControl(1);
        m.SetDepth(0);
        QCOMPARE(SubAudition(m, SubEdit::Depth),
                 Heard(Message{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x1C, 0x00, 0x21, 0xF7}));
        m.SetSendEqOn(false);
        QCOMPARE(SubAudition(m, SubEdit::SendEq),
                 Heard(Message{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x1F, 0x00, 0x1E, 0xF7}));
    }

    void sheetMessagesLeaveErrorRowsOut() {
        const Sheet sheet{SheetKind::Insertion,
                          {{.description = "a", .message = "F0 41 10 42 12 40 00 7F 00 41 F7"},
                           SheetRow::Error("hint"),
                           {.description = "b", .message = "F0 7E 7F 09 01 F7"}}};
        QCOMPARE(SheetMessages(sheet), (std::vector<Message>{{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7},
                                                             {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}));
    }

    void portNames_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<bool>("alsa");
        QTest::addColumn<bool>("same");
        QTest::newRow("exact") << "nolv-test:in" << "nolv-test:in" << false << true;
        QTest::newRow("jack other") << "nolv-test:in" << "nolv-test:out" << false << false;
        QTest::newRow("alsa new numbers") << "UM-ONE:UM-ONE MIDI 1 24:0" << "UM-ONE:UM-ONE MIDI 1 28:0" << true << true;
        QTest::newRow("alsa other port") << "UM-ONE:UM-ONE MIDI 1 24:0" << "UM-ONE:UM-ONE MIDI 2 24:1" << true << false;
        QTest::newRow("jack keeps numbers") << "a:b 24:0" << "a:b 28:0" << false << false;
        QTest::newRow("alsa saved bare") << "Midi Through:Midi Through Port-0" << "Midi Through:Midi Through Port-0 14:0"
                                         << true << true;
        QTest::newRow("only numbers") << " 14:0" << " 15:0" << true << false;
    }
    void portNames() {
        QFETCH(QString, saved);
        QFETCH(QString, listed);
        QFETCH(bool, alsa);
        QFETCH(bool, same);
        QCOMPARE(nolv::midi::SamePort(saved.toStdString(), listed.toStdString(), alsa), same);
    }

    void withoutClientPort() {
        QCOMPARE(nolv::midi::WithoutClientPort("Midi Through:Midi Through Port-0 14:0"),
                 std::string_view("Midi Through:Midi Through Port-0"));
        QCOMPARE(nolv::midi::WithoutClientPort("x 14:"), std::string_view("x 14:"));
        QCOMPARE(nolv::midi::WithoutClientPort("x14:0"), std::string_view("x14:0"));
        QCOMPARE(nolv::midi::WithoutClientPort("x :0"), std::string_view("x :0"));
    }

    void fileForms() {
        using nolv::midi::FileForm;
        using nolv::midi::FileFormOfName;
        QCOMPARE(FileFormOfName("a.syx"), std::optional(FileForm::Syx));
        QCOMPARE(FileFormOfName("/x/A.SYX"), std::optional(FileForm::Syx));
        QCOMPARE(FileFormOfName("a.mid"), std::optional(FileForm::Mid));
        QCOMPARE(FileFormOfName("a.Midi"), std::optional(FileForm::Mid));
        QCOMPARE(FileFormOfName("a.txt"), std::optional<FileForm>());
        QCOMPARE(FileFormOfName(".syx"), std::optional<FileForm>());
        QCOMPARE(FileFormOfName("syx"), std::optional<FileForm>());
    }

    void midiSettings() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("nolv_m.ini").toStdString();
        nolv::settings::IniFile ini(path);
        QCOMPARE(nolv::settings::ReadSendGaps(ini), (nolv::midi::SendGaps{20, 50}));
        QVERIFY(!nolv::settings::ReadAudition(ini));
        std::ofstream(path) << "[Midi]\nGapMs=35\nResetGapMs=120000\nAudition=1\n";
        QCOMPARE(nolv::settings::ReadSendGaps(ini), (nolv::midi::SendGaps{35, 1000}));
        QVERIFY(nolv::settings::ReadAudition(ini));
    }
};

QTEST_GUILESS_MAIN(TstAudition)
#include "tst_audition.moc"
