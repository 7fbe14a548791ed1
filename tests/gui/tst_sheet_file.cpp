// 保存… of a result window with the .mid options of its dialog: the resolution and
// the first message's tick reach the file (read back by python3-mido), and Qt's
// own save dialog carries the options and stays usable.

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "core/calc/sheet.hpp"
#include "core/effect_setting/setting.hpp"
#include "gui/kit/dialogs.hpp"
#include "gui/results/sheet_file.hpp"
#include "support/find_child.hpp"
#include "support/mido.hpp"

using nolv::gui::Dialogs;

namespace {

// Answers the save dialog as a user would: sets the options shown in it, then
// gives a name.
class ScriptedDialogs final : public Dialogs {
public:
    void beep() override {}
    bool ask(QWidget*, const QString&, const QString& text, Icon, Buttons) override {
        told << text;
        return true;
    }
    QString saveFileNameWithOptions(QWidget*, const QString&, const QString&, const QString& filters,
                                    QString* selectedFilter, QWidget* options) override {
        offered = filters;
        sawOptions = options != nullptr;
        if (options && ticksPerBeat > 0) nolv::test::Child<QSpinBox>(options, "spnMidPpq")->setValue(ticksPerBeat);
        if (options && startTick >= 0) nolv::test::Child<QSpinBox>(options, "spnMidStart")->setValue(startTick);
        if (options && controllers) nolv::test::Child<QCheckBox>(options, "chkMidControllers")->setChecked(true);
        if (selectedFilter && !filter.isEmpty()) *selectedFilter = filter;
        return path;
    }

    QString path;
    QString filter;
    int ticksPerBeat = 0;  // 0: left as offered
    int startTick = -1;    // -1: left as offered
    bool controllers = false;
    QString offered;
    bool sawOptions = false;
    QStringList told;
};

nolv::calc::Sheet Setup() { return nolv::calc::FixedSheet(nolv::calc::FixedMessage::GsReset, 0x10); }

}  // namespace

class TestSheetFile : public QObject {
    Q_OBJECT

private slots:
    void midOptionsReachTheFile() {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        dialogs.path = dir.filePath(QStringLiteral("setup.mid"));
        dialogs.ticksPerBeat = 96;
        dialogs.startTick = 1920;
        QWidget parent;
        QVERIFY(nolv::gui::SaveSheetMessages(&parent, dialogs, Setup(), {}));
        QVERIFY(dialogs.sawOptions);
        QCOMPARE(dialogs.told, QStringList());
        QCOMPARE(nolv::test::MidoDump(dialogs.path),
                 (QStringList{QStringLiteral("type 0 division 96 tracks 1"),
                              QStringLiteral("1920 sysex 41 10 42 12 40 00 7F 00 41"),
                              QStringLiteral("1930 end_of_track")}));
    }

    // The parts' mix of port A as controllers on the part's channel; port B's stays
    // a data set, and one box says so.
    void mixAsControllers() {
        namespace es = nolv::effect_setting;
        es::Setting setting;
        setting.SetMix(es::PartIndex(0, 10), nolv::tables::MixParam::Level, 100);
        setting.SetMix(es::PartIndex(1, 1), nolv::tables::MixParam::Delay, 127);
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        dialogs.path = dir.filePath(QStringLiteral("mix.mid"));
        dialogs.controllers = true;
        QWidget parent;
        QVERIFY(nolv::gui::SaveSheetMessages(&parent, dialogs, nolv::calc::SettingSheet(setting, 0x10), {}));
        QCOMPARE(
            nolv::test::MidoDump(dialogs.path),
            (QStringList{QStringLiteral("type 0 division 480 tracks 1"),
                         QStringLiteral("0 control_change channel 9 control 7 value 100"),
                         QStringLiteral("20 sysex 41 10 42 12 50 11 2C 7F 74"), QStringLiteral("40 end_of_track")}));
        QCOMPARE(dialogs.told.size(), 1);
        QVERIFY2(dialogs.told[0].startsWith(QStringLiteral("ﾎﾟｰﾄ B のﾊﾟｰﾄ")), qPrintable(dialogs.told[0]));
    }

    void defaultsAreASongsResolutionAtItsStart() {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        dialogs.path = dir.filePath(QStringLiteral("setup"));
        dialogs.filter = QStringLiteral("Standard MIDI File (*.mid)");
        QWidget parent;
        QVERIFY(nolv::gui::SaveSheetMessages(&parent, dialogs, Setup(), {}));
        QCOMPARE(
            nolv::test::MidoDump(dialogs.path + QStringLiteral(".mid")),
            (QStringList{QStringLiteral("type 0 division 480 tracks 1"),
                         QStringLiteral("0 sysex 41 10 42 12 40 00 7F 00 41"), QStringLiteral("48 end_of_track")}));
    }

    void optionsBoxOffersTheRanges() {
        nolv::gui::MidOptionsBox box;
        auto* ppq = nolv::test::Child<QSpinBox>(&box, "spnMidPpq");
        auto* start = nolv::test::Child<QSpinBox>(&box, "spnMidStart");
        QCOMPARE(ppq->minimum(), 1);
        QCOMPARE(ppq->maximum(), 32767);
        QCOMPARE(ppq->value(), 480);
        QCOMPARE(start->minimum(), 0);
        QCOMPARE(start->maximum(), 268435455);
        QCOMPARE(start->value(), 0);
        ppq->setValue(960);
        start->setValue(3840);
        QCOMPARE(box.options(), (nolv::midi::MidFileOptions{960, 3840}));
    }

    void qtDialogCarriesTheOptions() {
        // The real dialog, driven once it is up: the options sit in it, visible and
        // editable, the file name is typed and Save pressed; afterwards the options
        // are the caller's again.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("typed.mid"));
        nolv::gui::MidOptionsBox options;
        bool inside = false;
        bool visible = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            inside = options.parent() != nullptr && dialog->isAncestorOf(&options);
            visible = options.isVisible();
            nolv::test::Child<QSpinBox>(&options, "spnMidPpq")->setValue(240);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name) name->setText(path);
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (buttons && buttons->button(QDialogButtonBox::Save)) buttons->button(QDialogButtonBox::Save)->click();
        });
        QTimer::singleShot(10000, this, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();  // never hang the suite
        });
        nolv::gui::QtDialogs dialogs;
        QString filter = QStringLiteral("Standard MIDI File (*.mid)");
        const QString chosen = dialogs.saveFileNameWithOptions(nullptr, QStringLiteral("ﾒｯｾｰｼﾞ の保存"), QString(),
                                                               nolv::gui::SheetFileFilters(), &filter, &options);
        QVERIFY(inside);
        QVERIFY(visible);
        QCOMPARE(chosen, path);
        QCOMPARE(filter, QStringLiteral("Standard MIDI File (*.mid)"));
        QCOMPARE(options.parent(), nullptr);
        QCOMPARE(options.options().ticksPerBeat, 240);
    }
};

QTEST_MAIN(TestSheetFile)
#include "tst_sheet_file.moc"
