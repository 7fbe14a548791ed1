#include "gui/setting/setting_window.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include "core/calc/sheet.hpp"
#include "core/decode/decode.hpp"
#include "core/effect_setting/controller_bindings.hpp"
#include "core/effect_setting/field_units.hpp"
#include "core/effect_setting/fields.hpp"
#include "core/effect_setting/mix_controllers.hpp"
#include "core/effect_setting/presets.hpp"
#include "core/effect_setting/read_setup.hpp"
#include "core/effect_setting/setting_changes.hpp"
#include "core/effect_setting/setting_messages.hpp"
#include "core/io/atomic_file.hpp"
#include "core/io/fd.hpp"
#include "core/messages/messages.hpp"
#include "core/settings/schema.hpp"
#include "core/tables/catalogue.hpp"
#include "core/tables/value_units.hpp"
#include "gui/kit/dialogs.hpp"
#include "gui/kit/settings_file.hpp"
#include "gui/kit/value_scroll_bar.hpp"
#include "gui/kit/widget_util.hpp"
#include "gui/midi/midi_link.hpp"
#include "gui/results/result_windows.hpp"
#include "gui/setting/mix_page.hpp"
#include "gui/setting/rows_table.hpp"
#include "gui/setting/setting_history.hpp"
#include "gui/setting/song_playback.hpp"
#include "gui/setting/song_transport.hpp"
#include "midi/smf_read.hpp"
#include "midi/song.hpp"

namespace nolv::gui {

namespace es = effect_setting;
using tables::EffectType;

namespace {

// The window's caption, in the language of the windows wherever it is used.
const struct CaptionText {
    operator QString() const { return SettingWindow::tr("ｴﾌｪｸﾄ 設定"); }
} kCaption{};
// A song's setup file is small; a huge file is not one.
constexpr qint64 kMaxSetupFileBytes = 16 * 1024 * 1024;
constexpr int kShownUnused = 20;

// Merge ids: consecutive moves of one control are one step of the history.
constexpr int kNoMerge = SettingHistory::kNoMerge;
constexpr int kTypeMerge = 1;
constexpr int kMacroMerge = 10;    // + the effect's slot
constexpr int kParamMerge = 100;   // + the row
constexpr int kSwitchMerge = 200;  // + the part index (+ 64 for the EQ switch)
constexpr int kFieldMerge = 1000;  // + the field's place in es::Fields()
constexpr int kMixMerge = 5000;    // + part index * 8 + the mix value

// A preset's name as the list shows it: UTF-8, or else Shift-JIS (names of files copied
// from an old Windows machine), or else UTF-8 with the bytes it cannot read replaced.
QString ShownPresetName(const std::string& name) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString shown = utf8(QByteArrayView(name));
    if (!utf8.hasError()) return shown;
    QStringDecoder shiftJis("Shift_JIS");
    if (shiftJis.isValid()) {
        const QString decoded = shiftJis(QByteArrayView(name));
        if (!shiftJis.hasError()) return decoded;
    }
    return shown;
}

// A typed name as bytes; nothing when it holds something that is not text (half of a
// surrogate pair), which UTF-8 cannot carry as typed.
std::optional<std::string> TypedPresetName(const QString& name) {
    QStringEncoder utf8(QStringEncoder::Utf8);
    const QByteArray bytes = utf8(name);
    if (utf8.hasError()) return std::nullopt;
    return bytes.toStdString();
}
std::string NotTextProblem() { return "the name holds a character that is not text"; }

// Part choices: untouched, on, off.
QStringList SwitchTexts() { return {kUntouchedText, SettingWindow::tr("On"), SettingWindow::tr("Off")}; }

int SwitchIndex(es::Switch s) { return s == es::Switch::On ? 1 : s == es::Switch::Off ? 2 : 0; }
es::Switch SwitchOf(int index) {
    return index == 1 ? es::Switch::On : index == 2 ? es::Switch::Off : es::Switch::Untouched;
}

std::size_t EffectSlot(EffectType e) {
    switch (e) {
    case EffectType::Reverb: return 0;
    case EffectType::Chorus: return 1;
    case EffectType::Delay: return 2;
    default: return 3;
    }
}

// The category and position of a type number.
std::pair<int, int> Place(int type) {
    const tables::TypeEntry& t = tables::kTypes[static_cast<std::size_t>(type)];
    return {t.category, t.position};
}

// The step of opening a file, named by the file.
QString OpenChange(const QString& path) { return SettingWindow::tr("「%1」を開く").arg(QFileInfo(path).fileName()); }

QString SubRowName(es::SubRow row) {
    static const char* const kNames[es::kSubRowCount] = {
        QT_TRANSLATE_NOOP("nolv::gui::SettingWindow", "EFX Send Level to Reverb"),
        QT_TRANSLATE_NOOP("nolv::gui::SettingWindow", "EFX Send Level to Chorus"),
        QT_TRANSLATE_NOOP("nolv::gui::SettingWindow", "EFX Send Level to Delay"),
        QT_TRANSLATE_NOOP("nolv::gui::SettingWindow", "EFX Control Source 1"),
        QT_TRANSLATE_NOOP("nolv::gui::SettingWindow", "EFX Control Depth 1"),
        QT_TRANSLATE_NOOP("nolv::gui::SettingWindow", "EFX Control Source 2"),
        QT_TRANSLATE_NOOP("nolv::gui::SettingWindow", "EFX Control Depth 2"),
        QT_TRANSLATE_NOOP("nolv::gui::SettingWindow", "EFX Send EQ Switch")};
    return SettingWindow::tr(kNames[static_cast<std::size_t>(row)]);
}

}  // namespace

SettingWindow::SettingWindow(QWidget* owner, Dialogs& dialogs, const Session& session, ResultWindows& results)
    : QWidget(owner, Qt::Window),
      dialogs_(dialogs),
      session_(session),
      results_(results),
      presetFolder_(es::DefaultPresetFolder()),
      pages_(Named(new QTabWidget(this), "tabSetting")),
      reset_(Named(new QCheckBox(tr("先頭に &GS Reset"), this), "chkReset")),
      typeSet_(nullptr),
      categoryList_(nullptr),
      typeList_(nullptr),
      changesOnly_(nullptr),
      params_(nullptr),
      sub_(nullptr),
      mix_(new MixPage(this)),
      presets_(nullptr),
      saveSong_(Named(new QPushButton(tr("曲に保存（&I）"), this), "cmdSaveSong")),
      history_(new SettingHistory(this)),
      letter_(Named(new QLabel(this), "lblAB")),
      transport_(new SongTransport(this)),
      knobs_(es::ControllerBindings::FromText(settings::Read(AppSettings(), settings::kMidiControllers))),
      learnNote_(Named(new QLabel(this), "lblLearn")) {
    setObjectName(QStringLiteral("frmSetting"));
    setWindowTitle(kCaption);

    // Eight pages and the window's many buttons leave too few letters: the pages take
    // the digits (Alt+1 … Alt+8).
    pages_->addTab(buildInsertionPage(), tr("&1 Insertion"));
    pages_->addTab(buildSubPage(), tr("&2 Ins.Sub"));
    pages_->addTab(buildPartsPage(), tr("&3 Part"));
    pages_->addTab(mix_, tr("&4 ﾐｯｸｽ"));
    pages_->addTab(buildSystemPage(EffectType::Reverb), tr("&5 Reverb"));
    pages_->addTab(buildSystemPage(EffectType::Chorus), tr("&6 Chorus"));
    pages_->addTab(buildSystemPage(EffectType::Delay), tr("&7 Delay"));
    pages_->addTab(buildSystemPage(EffectType::EQ), tr("&8 EQ"));

    auto* open = Named(new QPushButton(tr("開く（&O）…"), this), "cmdOpen");
    auto* fromClipboard = Named(new QPushButton(tr("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ から（&B）"), this), "cmdOpenClipboard");
    auto* fromModule = Named(new QPushButton(tr("音源から読み込み（&U）"), this), "cmdReadModule");
    auto* clear = Named(new QPushButton(tr("すべて未設定（&R）"), this), "cmdClear");
    auto* calculateButton = Named(new QPushButton(tr("&Calculate"), this), "cmdCalculate");
    auto* close = Named(new QPushButton(tr("閉じる（&S）"), this), "cmdClose");
    for (QPushButton* b : {open, fromClipboard, fromModule, clear, close, saveSong_}) b->setAutoDefault(false);
    // Ctrl+S saves into the song as Save does in an editor; the button says so.
    auto* saveSongKey = new QAction(this);
    saveSongKey->setObjectName(QStringLiteral("actSaveSong"));
    saveSongKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    addAction(saveSongKey);
    saveSong_->setToolTip(saveSongKey->shortcut().toString(QKeySequence::NativeText));
    calculateButton->setDefault(true);
    auto* switchButton = Named(new QPushButton(tr("&A/B"), this), "btnAB");
    switchButton->setAutoDefault(false);
    switchButton->setAccessibleName(tr("A/B の切り替え"));
    letter_->setAccessibleName(tr("表示中の版"));

    auto* top = new QHBoxLayout;
    top->addWidget(reset_);
    top->addStretch();
    top->addWidget(learnNote_);
    top->addWidget(switchButton);
    top->addWidget(letter_);
    top->addSpacing(12);
    top->addWidget(clear);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(open);
    bottom->addWidget(fromClipboard);
    bottom->addWidget(fromModule);
    bottom->addWidget(saveSong_);
    bottom->addStretch();
    bottom->addWidget(calculateButton);
    bottom->addWidget(close);
    // All but the menu and the bottom row scroll when the screen is smaller than the
    // window would like: those two stay in view at any size.
    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addLayout(top);
    bodyLayout->addWidget(pages_, 1);
    bodyLayout->addWidget(buildPresetsPanel());
    bodyLayout->addWidget(transport_);
    auto* scroll = Named(new QScrollArea(this), "scrSetting");
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(bottom);
    buildEditMenu(layout, switchButton);
    // Ctrl+Tab and Ctrl+PgDn (back: Ctrl+Shift+Tab, Ctrl+PgUp) turn the pages from any
    // control: a window shortcut comes before a list, box or bar could take the key
    // as a change of its value.
    const std::pair<QKeySequence, int> pageKeys[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                                     {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                                     {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
    for (const auto& [key, step] : pageKeys) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, [this, step = step] {
            pages_->setCurrentIndex((pages_->currentIndex() + step + pages_->count()) % pages_->count());
        });
    }

    // The song plays with the setting as it is when Play is pressed.
    transport_->playback().setSetup([this] {
        std::vector<gs::Bytes> setup;
        for (auto& row : es::SettingRows(sentSetting(), session_.deviceId)) setup.push_back(std::move(row.bytes));
        return setup;
    });
    connect(this, &SettingWindow::valueMessage, &transport_->playback(), &SongPlayback::edited);

    connect(mix_, &MixPage::mixChosen, this, &SettingWindow::onMixChosen);
    connect(mix_, &MixPage::switchChosen, this, &SettingWindow::onPartChosen);
    connect(mix_, &MixPage::stripChosen, this, &SettingWindow::onStripChosen);
    mix_->setKnobName([this](const QString& row) { return knobName(row); });
    connect(mix_, &MixPage::learnRequested, this, &SettingWindow::learnController);
    connect(mix_, &MixPage::forgetRequested, this, &SettingWindow::forgetController);
    for (int i = 0; i < es::kPartCount; ++i)
        for (int p = 0; p < tables::kMixParamCount; ++p) {
            const auto param = static_cast<tables::MixParam>(p);
            knobTitles_.insert(MixPage::knob(i, param), mix_->spin(i, param)->accessibleName());
        }
    connect(reset_, &QCheckBox::toggled, this, &SettingWindow::onResetToggled);
    connect(clear, &QPushButton::clicked, this, &SettingWindow::clearAll);
    connect(open, &QPushButton::clicked, this, &SettingWindow::chooseFile);
    connect(fromModule, &QPushButton::clicked, this, &SettingWindow::readRequested);
    connect(fromClipboard, &QPushButton::clicked, this, &SettingWindow::openClipboard);
    connect(calculateButton, &QPushButton::clicked, this, &SettingWindow::calculate);
    connect(saveSong_, &QPushButton::clicked, this, &SettingWindow::saveIntoSong);
    connect(saveSongKey, &QAction::triggered, this, &SettingWindow::saveIntoSong);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(history_, &SettingHistory::showVersion, this, &SettingWindow::showVersion);

    // A file that cannot be read is as none: nothing is marked or left out.
    defaults_ = es::LoadDefaults(es::DefaultsPath(session_.deviceId)).defaults;
    changesOnly_->setEnabled(!defaults_.empty());
    rebuildParamRows();
    refresh();
    showLetter();
    refreshPresets();
    showSong();
    resize(640, 700);
}

SettingWindow::~SettingWindow() = default;

void SettingWindow::setMidiLink(MidiLink* link) {
    if (link_) disconnect(link_, &MidiLink::received, this, nullptr);
    link_ = link;
    transport_->playback().setLink(link);
    if (link_)
        connect(link_, &MidiLink::received, this,
                [this](const std::vector<midi::Incoming>& messages) { onReceived(messages); });
}

QWidget* SettingWindow::buildInsertionPage() {
    auto* page = new QWidget(this);
    typeSet_ = Named(new QCheckBox(tr("EFX T&ype"), page), "chkType");
    categoryList_ = Named(new QComboBox(page), "cmbSetCategory");
    typeList_ = Named(new QComboBox(page), "cmbSetType");
    for (std::string_view text : tables::kCategories) categoryList_->addItem(ToQString(text));
    categoryList_->setMaxVisibleItems(11);
    typeList_->setMaxVisibleItems(13);
    categoryList_->setAccessibleName(tr("ｶﾃｺﾞﾘ"));
    typeList_->setAccessibleName(QStringLiteral("EFX Type"));
    params_ = new RowsTable(QStringLiteral("tblParams"), page);
    params_->setAccessibleName(tr("ｲﾝｻｰｼｮﾝ のﾊﾟﾗﾒｰﾀ"));
    changesOnly_ = Named(new QCheckBox(tr("既定値と違うものだけ"), page), "chkChangesOnly");
    changesOnly_->setToolTip(tr(
        "ﾀｲﾌﾟ の既定値と同じ ﾊﾟﾗﾒｰﾀ を計算と曲から省きます (ﾀｲﾌﾟ のﾒｯｾｰｼﾞがそれを設定します)。"
        "既定値は 編集 ﾒﾆｭｰ の「音源の既定値を読み込む…」(または nolv-cli defaults learn) で音源から読み込みます。"));

    auto* chooser = new QHBoxLayout;
    chooser->addWidget(typeSet_);
    chooser->addWidget(categoryList_);
    chooser->addWidget(typeList_, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(chooser);
    layout->addWidget(params_, 1);
    layout->addWidget(changesOnly_);

    connect(typeSet_, &QCheckBox::toggled, this, &SettingWindow::onTypeToggled);
    connect(categoryList_, &QComboBox::activated, this, &SettingWindow::onCategoryChosen);
    connect(typeList_, &QComboBox::activated, this, &SettingWindow::onTypeChosen);
    connectKnobs(params_);
    connect(params_, &RowsTable::edited, this, [this](int row) {
        const auto v = setting_.param(row);
        if (v && setting_.type()) hear(messages::InsParamRow(*setting_.type(), row, *v, session_.deviceId).bytes);
        const auto rows = tables::ParamTable(shownType_);
        const QString name = static_cast<std::size_t>(row) < rows.size()
                                 ? ToQString(rows[static_cast<std::size_t>(row)].text)
                                 : QString();
        record(rowChange(name, v.has_value()), v ? kParamMerge + row : kNoMerge);
    });
    return page;
}

QWidget* SettingWindow::buildSubPage() {
    auto* page = new QWidget(this);
    sub_ = fieldTable(QStringLiteral("tblSub"), page, [](const es::Field& f) {
        return f.kind == es::Field::Kind::Sub ? SubRowName(static_cast<es::SubRow>(f.index)) : QString();
    });
    sub_->setAccessibleName(QStringLiteral("Ins.Sub"));
    (new QVBoxLayout(page))->addWidget(sub_);
    return page;
}

QWidget* SettingWindow::buildPartsPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    for (const bool eq : {false, true}) {
        auto* box = new QGroupBox(eq ? tr("EQ ﾊﾟｰﾄ") : tr("ｱｻｲﾝ・ﾊﾟｰﾄ"), page);
        box->setObjectName(eq ? QStringLiteral("fraEqParts") : QStringLiteral("fraAssignParts"));
        auto* grid = new QGridLayout(box);
        grid->setHorizontalSpacing(2);
        for (int i = 0; i < es::kPartCount; ++i) {
            const int port = es::PortOf(i), part = es::PartOf(i);
            const QString name = (port ? QStringLiteral("B") : QStringLiteral("A")) + QString::number(part);
            auto* combo = new QComboBox(box);
            combo->setObjectName((eq ? QStringLiteral("cmbEq") : QStringLiteral("cmbAssign")) + name);
            combo->addItems(SwitchTexts());
            combo->setToolTip(tr("Part ") + name);
            combo->setAccessibleName(name + QLatin1Char(' ') + box->title());
            // Parts 1-8 of a port on one line, 9-16 on the next, each under its number.
            const int row = port * 4 + (part - 1) / 8 * 2;
            const int column = (part - 1) % 8;
            grid->addWidget(new QLabel(name, box), row, column, Qt::AlignBottom | Qt::AlignHCenter);
            grid->addWidget(combo, row + 1, column);
            (eq ? eqSwitches_ : assigns_)[static_cast<std::size_t>(i)] = combo;
            connect(combo, &QComboBox::activated, this, [this, eq, i](int choice) { onPartChosen(eq, i, choice); });
        }
        layout->addWidget(box);
    }
    layout->addStretch();
    // The 64 switches need more room than a small screen gives: the page scrolls
    // rather than holding the whole window taller than the screen.
    auto* scroll = Named(new QScrollArea(this), "scrParts");
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

QWidget* SettingWindow::buildSystemPage(EffectType effect) {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    const std::string caption(tables::EffectCaption(effect));
    const std::size_t slot = EffectSlot(effect);
    if (slot < macros_.size()) {
        auto* macro = new QComboBox(page);
        macro->setObjectName(QStringLiteral("cmbMacro") + ToQString(caption));
        macro->addItem(kUntouchedText);
        for (std::string_view text : tables::MacroTexts(effect)) macro->addItem(ToQString(text));
        macros_[slot] = macro;
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(tr("&Macro"), page);
        label->setBuddy(macro);
        row->addWidget(label);
        row->addWidget(macro, 1);
        layout->addLayout(row);
        connect(macro, &QComboBox::activated, this, [this, effect](int index) { onMacroChosen(effect, index); });
    }
    auto* table = fieldTable(QStringLiteral("tbl") + ToQString(caption), page, [effect](const es::Field& f) {
        if (f.kind != es::Field::Kind::SysParam || f.effect != effect) return QString();
        return ToQString(tables::ParamRows(effect)[static_cast<std::size_t>(f.index)].text);
    });
    table->setAccessibleName(ToQString(caption));
    system_[slot] = table;
    layout->addWidget(table, 1);
    return page;
}

RowsTable* SettingWindow::fieldTable(const QString& objectName, QWidget* page,
                                     const std::function<QString(const es::Field&)>& rowName) {
    auto* table = new RowsTable(objectName, page);
    connectKnobs(table);
    std::vector<EditRow> rows;
    std::vector<const es::Field*> fields;  // the field of each row
    QStringList names;
    for (const es::Field& f : es::Fields()) {
        const QString name = rowName(f);
        if (name.isEmpty()) continue;
        rows.push_back({name, f.min, f.max, [&f](int v) { return ToQString(es::FieldValueWithUnit(f, v)); },
                        [this, &f] { return es::FieldValue(setting_, f); },
                        [this, &f](es::Value v) { es::SetFieldValue(setting_, f, v); }, ToQString(f.name)});
        knobTitles_.insert(ToQString(f.name), name);
        fields.push_back(&f);
        names << name;
    }
    table->setRows(std::move(rows));
    connect(table, &RowsTable::edited, this, [this, fields = std::move(fields), names](int row) {
        const es::Field& f = *fields[static_cast<std::size_t>(row)];
        const auto v = es::FieldValue(setting_, f);
        if (v) hear(es::FieldMessage(f, *v, session_.deviceId).bytes);
        const auto place = static_cast<int>(&f - es::Fields().data());
        record(rowChange(names[row], v.has_value()), v ? kFieldMerge + place : kNoMerge);
    });
    return table;
}

QWidget* SettingWindow::buildPresetsPanel() {
    auto* box = Named(new QGroupBox(tr("ﾌﾟﾘｾｯﾄ"), this), "fraPresets");
    presets_ = Named(new QListWidget(box), "lstPresets");
    presets_->setMaximumHeight(110);
    presets_->setMinimumHeight(48);
    presets_->setAccessibleName(tr("ﾌﾟﾘｾｯﾄ"));
    auto* load = Named(new QPushButton(tr("読み込み（&D）"), box), "cmdPresetLoad");
    auto* save = Named(new QPushButton(tr("名前を付けて保存（&V）…"), box), "cmdPresetSave");
    auto* rename = Named(new QPushButton(tr("名前の変更（&N）…"), box), "cmdPresetRename");
    auto* remove = Named(new QPushButton(tr("削除（&T）"), box), "cmdPresetDelete");
    // Two by two: the panel stays low on a small screen.
    auto* buttons = new QGridLayout;
    int place = 0;
    for (QPushButton* b : {load, save, rename, remove}) {
        b->setAutoDefault(false);
        buttons->addWidget(b, place / 2, place % 2);
        ++place;
    }
    buttons->setRowStretch(2, 1);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(presets_, 1);
    layout->addLayout(buttons);
    connect(load, &QPushButton::clicked, this, &SettingWindow::loadPreset);
    connect(presets_, &QListWidget::itemActivated, this, &SettingWindow::loadPreset);
    connect(save, &QPushButton::clicked, this, &SettingWindow::savePreset);
    connect(rename, &QPushButton::clicked, this, &SettingWindow::renamePreset);
    connect(remove, &QPushButton::clicked, this, &SettingWindow::deletePreset);
    return box;
}

void SettingWindow::setSetting(const es::Setting& setting, const QString& change) {
    setting_ = setting;
    if (setting_.type()) shownType_ = *setting_.type();
    rebuildParamRows();
    refresh();
    record(change.isEmpty() ? tr("音源から読み込み") : change);
}

void SettingWindow::buildEditMenu(QLayout* layout, QPushButton* switchButton) {
    auto* bar = Named(new QMenuBar(this), "mnuSettingBar");
    QMenu* edit = bar->addMenu(tr("編集（&E）"));
    edit->setObjectName(QStringLiteral("mnuSettingEdit"));
    auto add = [this, edit](const char* name, const QString& text, const QList<QKeySequence>& keys) {
        auto* action = edit->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        // The keys work wherever the focus is in the window, the menu closed.
        addAction(action);
        return action;
    };
    QUndoStack* stack = history_->stack();
    QAction* undo = add("actUndo", QString(), {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    QAction* redo =
        add("actRedo", QString(), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // The entries name the step they undo or redo.
    auto name = [undo, redo, stack] {
        undo->setText(stack->canUndo() ? tr("元に戻す（&U）: %1").arg(stack->undoText()) : tr("元に戻す（&U）"));
        redo->setText(stack->canRedo() ? tr("やり直し（&R）: %1").arg(stack->redoText()) : tr("やり直し（&R）"));
        undo->setEnabled(stack->canUndo());
        redo->setEnabled(stack->canRedo());
    };
    name();
    connect(stack, &QUndoStack::indexChanged, this, name);
    connect(stack, &QUndoStack::cleanChanged, this, name);
    connect(undo, &QAction::triggered, stack, &QUndoStack::undo);
    connect(redo, &QAction::triggered, stack, &QUndoStack::redo);
    edit->addSeparator();
    QAction* switchVersion = add("actSwitchAB", tr("A/B の切り替え"), {QKeySequence(Qt::CTRL | Qt::Key_B)});
    QAction* copyAToB = add("actCopyAToB", tr("A を B にｺﾋﾟｰ"), {});
    QAction* copyBToA = add("actCopyBToA", tr("B を A にｺﾋﾟｰ"), {});
    switchButton->setToolTip(QStringLiteral("%1 (%2)").arg(
        switchVersion->text(), switchVersion->shortcut().toString(QKeySequence::NativeText)));
    connect(switchVersion, &QAction::triggered, history_, &SettingHistory::switchVersion);
    connect(switchButton, &QPushButton::clicked, history_, &SettingHistory::switchVersion);
    connect(copyAToB, &QAction::triggered, this, [this] { history_->copy(SettingHistory::A, SettingHistory::B); });
    connect(copyBToA, &QAction::triggered, this, [this] { history_->copy(SettingHistory::B, SettingHistory::A); });
    edit->addSeparator();
    QMenu* knobs = edit->addMenu(tr("ｺﾝﾄﾛｰﾗｰ の割り当て（&K）"));
    knobs->setObjectName(QStringLiteral("mnuControllers"));
    connect(knobs, &QMenu::aboutToShow, this, [this, knobs] { fillKnobMenu(knobs); });
    fillKnobMenu(knobs);
    QAction* cancelLearn = add("actCancelLearn", tr("ｺﾝﾄﾛｰﾗｰ の割り当てを取り消す"), {QKeySequence(Qt::Key_Escape)});
    cancelLearn->setEnabled(false);
    connect(cancelLearn, &QAction::triggered, this, &SettingWindow::cancelLearning);
    edit->addSeparator();
    QAction* learnDefaults = add("actLearnDefaults", tr("音源の既定値を読み込む（&D）…"), {});
    connect(learnDefaults, &QAction::triggered, this, &SettingWindow::learnDefaultsRequested);
    layout->setMenuBar(bar);
}

void SettingWindow::record(const QString& text, int mergeId) {
    history_->record({setting_, shownType_}, text, mergeId);
}

QString SettingWindow::rowChange(const QString& row, bool set) {
    return set ? tr("「%1」の変更").arg(row) : tr("「%1」を未設定に戻す").arg(row);
}

void SettingWindow::showVersion(const SettingVersion& from, const SettingVersion& to, bool switched) {
    setting_ = to.setting;
    // The rows of the same type stay (and keep the focus); another type brings its own.
    const bool otherType = shownType_ != to.shownType;
    shownType_ = to.shownType;
    if (otherType) rebuildParamRows();
    refresh();
    showLetter();
    std::vector<gs::Bytes> changed = es::ChangedMessages(from.setting, to.setting, session_.deviceId);
    if (switched) {
        if (!changed.empty()) emit sendRequested(changed);
    } else {
        for (const gs::Bytes& message : changed) hear(message);
    }
}

void SettingWindow::showLetter() {
    letter_->setText(
        tr("表示中: %1").arg(history_->current() == SettingHistory::A ? QStringLiteral("A") : QStringLiteral("B")));
}

void SettingWindow::setPresetFolder(const std::filesystem::path& folder) {
    presetFolder_ = folder;
    refreshPresets();
}

void SettingWindow::onCategoryChosen(int index) {
    // As on the Insertion tab: Filter starts at 01 Stereo -EQ, the others at their first type.
    if (const auto type = tables::TypeNumber(index, index == 0 ? 1 : 0)) chooseType(*type);
}

void SettingWindow::onTypeChosen(int index) {
    if (const auto type = tables::TypeNumber(Place(shownType_).first, index)) chooseType(*type);
}

void SettingWindow::chooseType(int type) {
    setting_.SetType(type);
    shownType_ = type;
    rebuildParamRows();
    refresh();
    hear(messages::InsTypeRow(shownType_, session_.deviceId).bytes);
    record(tr("ﾀｲﾌﾟ の選択"), kTypeMerge);
}

void SettingWindow::onTypeToggled(bool on) {
    setting_.SetType(on ? std::optional<int>(shownType_) : std::nullopt);
    refresh();
    if (on) hear(messages::InsTypeRow(shownType_, session_.deviceId).bytes);
    record(rowChange(QStringLiteral("EFX Type"), on));
}

void SettingWindow::onMacroChosen(EffectType effect, int index) {
    setting_.SetMacro(effect, index > 0 ? std::optional<int>(index - 1) : std::nullopt);
    refresh();
    if (index > 0) hear(messages::MacroRow(effect, index - 1, session_.deviceId).bytes);
    record(rowChange(ToQString(tables::EffectCaption(effect)) + QStringLiteral(" Macro"), index > 0),
           kMacroMerge + static_cast<int>(EffectSlot(effect)));
}

void SettingWindow::onPartChosen(bool eq, int index, int choice) {
    const es::Switch value = SwitchOf(choice);
    if (eq)
        setting_.SetEqSwitch(index, value);
    else
        setting_.SetAssign(index, value);
    refresh();
    const QString name = (es::PortOf(index) ? QStringLiteral("B") : QStringLiteral("A")) +
                         QString::number(es::PartOf(index)) + QLatin1Char(' ') +
                         (eq ? tr("EQ ﾊﾟｰﾄ") : tr("ｱｻｲﾝ・ﾊﾟｰﾄ"));
    record(rowChange(name, value != es::Switch::Untouched), kSwitchMerge + (eq ? 64 : 0) + index);
    if (value == es::Switch::Untouched) return;
    const int port = es::PortOf(index), part = es::PartOf(index);
    const bool on = value == es::Switch::On;
    hear((eq ? messages::EqSwitchRow(part, on, session_.deviceId, port)
             : messages::AssignRow(part, on, session_.deviceId, port))
             .bytes);
}

void SettingWindow::onMixChosen(int index, int param, es::Value value) {
    const auto p = static_cast<tables::MixParam>(param);
    setting_.SetMix(index, p, value);
    refresh();
    if (value) hear(messages::PartMixRow(p, es::PartOf(index), *value, session_.deviceId, es::PortOf(index)).bytes);
    record(rowChange(mix_->spin(index, p)->accessibleName(), value.has_value()),
           value ? kMixMerge + index * 8 + param : kNoMerge);
}

void SettingWindow::onStripChosen(int index, bool defaults) {
    const QString part = mix_->verticalHeaderItem(index)->text();
    for (int p = 0; p < tables::kMixParamCount; ++p) {
        const auto param = static_cast<tables::MixParam>(p);
        const es::Value value = defaults ? es::Value(tables::Mix(param).defaultValue) : std::nullopt;
        if (setting_.mix(index, param) == value) continue;
        setting_.SetMix(index, param, value);
        if (value)
            hear(messages::PartMixRow(param, es::PartOf(index), *value, session_.deviceId, es::PortOf(index)).bytes);
    }
    if (!defaults) {
        setting_.SetAssign(index, es::Switch::Untouched);
        setting_.SetEqSwitch(index, es::Switch::Untouched);
    }
    refresh();
    record(defaults ? tr("%1 を音源の初期値に").arg(part) : tr("%1 をすべて未設定に戻す").arg(part));
}

void SettingWindow::onResetToggled(bool on) {
    setting_.SetGsReset(on);
    refresh();
    record(rowChange(tr("先頭に GS Reset"), on));
}

void SettingWindow::clearAll() {
    setting_ = es::Setting{};
    rebuildParamRows();
    refresh();
    record(tr("すべて未設定"));
}

void SettingWindow::rebuildParamRows() {
    const auto rows = tables::ParamTable(shownType_);
    std::vector<EditRow> edit;
    for (std::size_t p = 0; p < rows.size(); ++p) {
        const tables::ParamRow& row = rows[p];
        const int position = static_cast<int>(p);
        const es::TypeParams* learned = defaults_.Find(shownType_);
        const es::Value byDefault = learned ? (*learned)[p] : std::nullopt;
        const QString knob = ToQString(es::ParamRowName(position));
        edit.push_back({ToQString(row.text), row.min, row.max,
                        [&row, byDefault](int v) {
                            const QString text = ToQString(tables::ValueWithUnit(row, v));
                            return byDefault == v ? tr("%1 (既定)").arg(text) : text;
                        },
                        [this, position] { return setting_.param(position); },
                        [this, position](es::Value v) { setting_.SetParam(position, v); }, knob, byDefault});
        knobTitles_.insert(knob, ToQString(row.text).trimmed());
    }
    params_->setRows(std::move(edit));
}

void SettingWindow::refresh() {
    const QSignalBlocker b1(reset_), b2(typeSet_), b3(categoryList_), b4(typeList_);
    reset_->setChecked(setting_.gsReset());
    typeSet_->setChecked(setting_.type().has_value());
    const auto [category, position] = Place(shownType_);
    categoryList_->setCurrentIndex(category);
    SyncList(typeList_, tables::TypeTexts(category), position);
    params_->setEnabled(setting_.type().has_value());
    params_->refresh();
    sub_->refresh();
    for (const EffectType e : es::kSystemEffects) {
        const std::size_t slot = EffectSlot(e);
        if (slot < macros_.size()) {
            const QSignalBlocker block(macros_[slot]);
            const auto macro = setting_.macro(e);
            macros_[slot]->setCurrentIndex(macro ? *macro + 1 : 0);
        }
        system_[slot]->refresh();
    }
    for (int i = 0; i < es::kPartCount; ++i) {
        const QSignalBlocker a(assigns_[static_cast<std::size_t>(i)]), e(eqSwitches_[static_cast<std::size_t>(i)]);
        assigns_[static_cast<std::size_t>(i)]->setCurrentIndex(SwitchIndex(setting_.assign(i)));
        eqSwitches_[static_cast<std::size_t>(i)]->setCurrentIndex(SwitchIndex(setting_.eqSwitch(i)));
    }
    mix_->refresh(setting_);
}

void SettingWindow::hear(const gs::Bytes& message) {
    if (!message.empty()) emit valueMessage(message);
}

void SettingWindow::calculate() {
    results_.show(calc::SettingSheet(sentSetting(), session_.deviceId), this);
    noteLeftOut();
}

void SettingWindow::noteLeftOut() {
    if (!changesOnly_->isChecked()) return;
    const int leftOut = es::WithoutDefaults(setting_, defaults_).leftOut;
    results_.note(tr("既定値と違うものだけ: ﾀｲﾌﾟ の既定値と同じ ﾊﾟﾗﾒｰﾀ %1 個を省きました。").arg(leftOut));
}

void SettingWindow::setDefaults(const es::TypeDefaults& defaults) {
    defaults_ = defaults;
    changesOnly_->setEnabled(!defaults_.empty());
    rebuildParamRows();
    refresh();
}

es::Setting SettingWindow::sentSetting() const {
    if (!changesOnly_->isChecked()) return setting_;
    return es::WithoutDefaults(setting_, defaults_).setting;
}

void SettingWindow::chooseFile() {
    const QString path = dialogs_.openFileName(this, tr("開く"), LastFolder(settings::kFolderOpen),
                                               tr("MIDI ﾌｧｲﾙ, ｼｽﾃﾑ･ｴｸｽｸﾙｰｼﾌﾞ (*.mid *.midi *.syx);;すべてのﾌｧｲﾙ (*)"));
    if (path.isEmpty()) return;
    KeepFolder(settings::kFolderOpen, path);
    openFile(path);
}

void SettingWindow::openFile(const QString& path) {
    // Opened without waiting, and read only when it is a regular file: a FIFO would
    // hold the whole program until some other program opened it for writing.
    const io::Fd fd(io::Open(QFile::encodeName(path).toStdString(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
    const int openError = errno;
    QFile file;
    QString problem;
    QByteArray bytes;
    struct stat info {};
    if (!fd)
        problem = qt_error_string(openError);
    else if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        problem = tr("通常のﾌｧｲﾙ ではありません。");
    else if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        problem = file.errorString();
    else if (file.size() > kMaxSetupFileBytes)
        problem = tr("16 MiB より大きいﾌｧｲﾙ は読み込めません。");
    else
        bytes = file.read(kMaxSetupFileBytes + 1);
    if (problem.isEmpty() && file.error() != QFileDevice::NoError) problem = file.errorString();
    const gs::ByteView view(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                            static_cast<std::size_t>(bytes.size()));
    if (problem.isEmpty() && midi::IsMidiFile(view)) {
        // A song: the window's document from now on; its setup is what it sends before its first note.
        auto song = std::make_unique<midi::Song>(midi::Song::Read(gs::Bytes(view.begin(), view.end())));
        if (song->ok()) {
            song_ = std::move(song);
            songPath_ = path;
            transport_->playback().setSong(song_.get());
            showSong();
            if (song_->beforeFirstNote().empty()) {
                setSetting(es::Setting{}, OpenChange(path));
            } else {
                es::SetupReader reader(kShownUnused);
                for (const gs::Bytes& m : song_->beforeFirstNote()) (void)reader.Add(m);
                showRead(reader, path, OpenChange(path));
            }
            songSetting_ = song_->setting();
            return;
        }
        problem = ToQString(song->error());
    }
    // Only the unused messages the box shows are kept: a file of a million tiny
    // events costs no more than the file. A broken .mid hands on nothing.
    es::SetupReader reader(kShownUnused);
    if (problem.isEmpty())
        problem = ToQString(midi::ForEachMessageOfFile(
            view, [&reader](gs::ByteView m) { (void)reader.Add(m); }, true));
    if (!problem.isEmpty()) {
        dialogs_.tell(this, kCaption, tr("「%1」を読み込めません。\n%2").arg(path, problem), Dialogs::Icon::Warning);
        return;
    }
    showRead(reader, path, OpenChange(path));
}

void SettingWindow::showSong() {
    saveSong_->setEnabled(song_ != nullptr);
    setWindowTitle(song_ ? QStringLiteral("%1 - %2").arg(QFileInfo(songPath_).fileName(), QString(kCaption))
                         : QString(kCaption));
}

bool SettingWindow::saveIntoSong() {
    if (!song_) return false;
    const QString shownPath = QDir::toNativeSeparators(songPath_);
    if (!song_->saveProblem().empty()) {
        dialogs_.tell(this, kCaption,
                      tr("「%1」には保存できません。\n%2").arg(shownPath, ToQString(song_->saveProblem())),
                      Dialogs::Icon::Warning);
        return false;
    }
    // Another program may have saved the song since: its changes would be lost.
    QFile file(songPath_);
    const bool same = file.open(QIODevice::ReadOnly) && file.size() == static_cast<qint64>(song_->bytes().size()) &&
                      file.readAll() == QByteArray::fromRawData(reinterpret_cast<const char*>(song_->bytes().data()),
                                                                static_cast<qsizetype>(song_->bytes().size()));
    file.close();
    if (!same &&
        !dialogs_.ask(this, kCaption, tr("「%1」は開いた後で変更されています。上書きしますか？").arg(shownPath),
                      Dialogs::Icon::Question, Dialogs::Buttons::YesNoDefaultNo))
        return false;

    gs::Bytes bytes;
    const bool unchanged = setting_ == songSetting_;
    if (unchanged) {
        bytes = song_->bytes();  // nothing changed: the song as it was read
    } else {
        midi::SongEdit edit;
        for (auto& row : es::SettingRows(sentSetting(), session_.deviceId)) edit.setup.push_back(std::move(row.bytes));
        edit.gaps = gaps_;
        midi::SongEdited edited = song_->WithSetup(edit);
        if (edited.noRoom) {
            if (!dialogs_.ask(
                    this, kCaption,
                    tr("「%1」には最初の音符の前に ｾｯﾄｱｯﾌﾟ を置く時間がありません。\n"
                       "先頭に 1 小節（%2 ﾃｨｯｸ）を挿入し、曲のほかのｲﾍﾞﾝﾄ をすべて 1 小節後ろにずらしますか？")
                        .arg(shownPath)
                        .arg(edited.barTicks),
                    Dialogs::Icon::Question, Dialogs::Buttons::YesNo))
                return false;
            edit.insertBar = true;
            edited = song_->WithSetup(edit);
        }
        if (!edited.ok()) {
            dialogs_.tell(this, kCaption, tr("「%1」には保存できません。\n%2").arg(shownPath, ToQString(edited.error)),
                          Dialogs::Icon::Warning);
            return false;
        }
        bytes = std::move(edited.bytes);
    }
    const io::WriteResult written =
        io::WriteFileAtomically(std::filesystem::path(QFile::encodeName(songPath_).toStdString()), bytes);
    if (!written.ok()) {
        dialogs_.tell(
            this, kCaption,
            tr("ﾌｧｲﾙ に保存できませんでした。\n%1\n%2").arg(shownPath, QString::fromLocal8Bit(written.error.c_str())),
            Dialogs::Icon::Warning);
        return false;
    }
    // What is on disk now is the song the next save starts from.
    song_ = std::make_unique<midi::Song>(midi::Song::Read(std::move(bytes)));
    transport_->playback().songSaved(*song_);
    songSetting_ = setting_;
    if (!unchanged) noteLeftOut();
    return true;
}

void SettingWindow::openClipboard() { openText(QApplication::clipboard()->text()); }

void SettingWindow::openText(const QString& text) {
    es::SetupReader reader(kShownUnused);
    for (const gs::Bytes& m : es::SetupMessagesInText(text.toStdString())) (void)reader.Add(m);
    showRead(reader, tr("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ"), tr("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ から"));
}

void SettingWindow::showRead(const es::SetupReader& reader, const QString& source, const QString& change) {
    const es::ReadSetup& read = reader.result();
    if (read.read == 0) {
        dialogs_.tell(this, kCaption, tr("「%1」に ﾒｯｾｰｼﾞ がありません。").arg(source), Dialogs::Icon::Warning);
        return;
    }
    setSetting(read.setting, change);
    if (read.unused.empty()) return;
    QString list;
    for (std::size_t i = 0; i < read.unused.size() && i < static_cast<std::size_t>(kShownUnused); ++i) {
        const es::Unused& u = read.unused[i];
        list += QStringLiteral("\n%1: %2\n    %3")
                    .arg(u.index + 1)
                    .arg(ToQString(gs::HexText(u.message).substr(0, 60)), ToQString(u.reason));
    }
    if (read.unusedCount > static_cast<std::size_t>(kShownUnused)) list += tr("\n… (%1 件)").arg(read.unusedCount);
    dialogs_.tell(this, kCaption,
                  tr("「%1」の %2 件のﾒｯｾｰｼﾞ のうち %3 件を使いました。使えなかったﾒｯｾｰｼﾞ:%4")
                      .arg(source)
                      .arg(read.read)
                      .arg(read.used)
                      .arg(list),
                  Dialogs::Icon::Information);
}

void SettingWindow::refreshPresets() {
    const std::string selected = selectedPreset();
    presets_->clear();
    if (presetFolder_.empty()) return;
    for (const es::PresetEntry& p : es::ListPresets(presetFolder_)) {
        // The name as the file system gives it, so that a name that is not UTF-8 can
        // still be loaded, renamed and deleted.
        auto* item = new QListWidgetItem(ShownPresetName(p.name), presets_);
        item->setData(Qt::UserRole, QByteArray::fromStdString(p.name));
        if (!p.problem.empty()) {
            item->setText(item->text() + QStringLiteral("  (") + ToQString(p.problem) + QStringLiteral(")"));
            item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        }
        if (p.name == selected) presets_->setCurrentItem(item);
    }
}

std::string SettingWindow::selectedPreset() const {
    const QListWidgetItem* item = presets_ ? presets_->currentItem() : nullptr;
    return item ? item->data(Qt::UserRole).toByteArray().toStdString() : std::string();
}

void SettingWindow::tellPresetError(const QString& what, const std::string& error) {
    dialogs_.tell(this, kCaption, what + QStringLiteral("\n") + ToQString(error), Dialogs::Icon::Warning);
}

void SettingWindow::loadPreset() {
    const std::string name = selectedPreset();
    if (name.empty()) return;
    const es::LoadedPreset loaded = es::LoadPreset(presetFolder_, name);
    if (!loaded.error.empty()) {
        tellPresetError(tr("ﾌﾟﾘｾｯﾄ「%1」を読み込めません。").arg(ShownPresetName(name)), loaded.error);
        return;
    }
    setSetting(loaded.read.setting, tr("ﾌﾟﾘｾｯﾄ「%1」の読み込み").arg(ShownPresetName(name)));
}

void SettingWindow::savePreset() {
    const auto name =
        dialogs_.askText(this, tr("名前を付けて保存"), tr("ﾌﾟﾘｾｯﾄ の名前:"), ShownPresetName(selectedPreset()));
    if (!name) return;
    const std::optional<std::string> wanted = TypedPresetName(*name);
    const std::string problem = wanted ? es::PresetNameProblem(*wanted) : NotTextProblem();
    if (!problem.empty()) {
        tellPresetError(tr("「%1」は ﾌﾟﾘｾｯﾄ の名前にできません。").arg(*name), problem);
        return;
    }
    bool exists = false;
    for (int i = 0; i < presets_->count(); ++i)
        exists = exists || presets_->item(i)->data(Qt::UserRole).toByteArray().toStdString() == *wanted;
    if (exists && !dialogs_.ask(this, kCaption, tr("ﾌﾟﾘｾｯﾄ「%1」を置き換えますか？").arg(*name),
                                Dialogs::Icon::Question, Dialogs::Buttons::YesNo))
        return;
    if (const std::string error = es::SavePreset(presetFolder_, *wanted, setting_, session_.deviceId); !error.empty()) {
        tellPresetError(tr("ﾌﾟﾘｾｯﾄ「%1」を保存できません。").arg(*name), error);
        return;
    }
    refreshPresets();
    for (int i = 0; i < presets_->count(); ++i)
        if (presets_->item(i)->data(Qt::UserRole).toByteArray().toStdString() == *wanted) presets_->setCurrentRow(i);
}

void SettingWindow::renamePreset() {
    const std::string from = selectedPreset();
    if (from.empty()) return;
    const QString shown = ShownPresetName(from);
    const auto to = dialogs_.askText(this, tr("名前の変更"), tr("新しい名前:"), shown);
    if (!to) return;
    const std::optional<std::string> wanted = TypedPresetName(*to);
    // Keeping the shown text of a name that is not UTF-8 renames it to that text in UTF-8.
    if (wanted == from) return;
    const std::string error = wanted ? es::RenamePreset(presetFolder_, from, *wanted) : NotTextProblem();
    if (!error.empty()) {
        tellPresetError(tr("ﾌﾟﾘｾｯﾄ「%1」の名前を変えられません。").arg(shown), error);
        return;
    }
    refreshPresets();
}

void SettingWindow::deletePreset() {
    const std::string name = selectedPreset();
    if (name.empty()) return;
    dialogs_.beep();
    if (!dialogs_.ask(this, kCaption, tr("ﾌﾟﾘｾｯﾄ「%1」を削除しますか？").arg(ShownPresetName(name)),
                      Dialogs::Icon::Question, Dialogs::Buttons::YesNo))
        return;
    if (const std::string error = es::RemovePreset(presetFolder_, name); !error.empty())
        tellPresetError(tr("ﾌﾟﾘｾｯﾄ「%1」を削除できません。").arg(ShownPresetName(name)), error);
    refreshPresets();
}

void SettingWindow::connectKnobs(RowsTable* table) {
    table->setKnobName([this](const QString& row) { return knobName(row); });
    connect(table, &RowsTable::learnRequested, this, &SettingWindow::learnController);
    connect(table, &RowsTable::forgetRequested, this, &SettingWindow::forgetController);
}

QString SettingWindow::knobTitle(const QString& row) const { return knobTitles_.value(row, row); }

QString SettingWindow::knobName(const QString& row) const {
    const auto controller = knobs_.ControllerOf(row.toStdString());
    return controller ? tr("Ch %1 CC %2").arg(controller->channel + 1).arg(controller->number) : QString();
}

void SettingWindow::learnController(const QString& row) {
    if (!link_ || !link_->inputOpen()) {
        dialogs_.tell(
            this, kCaption,
            tr("MIDI 入力元 が開いていません。\n"
               "ｺﾝﾄﾛｰﾗｰ を割り当てるには、ｵﾌﾟｼｮﾝ ﾒﾆｭｰ の「MIDI 入力元…」でつまみのある機器を選んでください。"),
            Dialogs::Icon::Warning);
        return;
    }
    learning_ = row;
    showLearning();
}

void SettingWindow::forgetController(const QString& row) {
    if (knobs_.Forget(row.toStdString())) saveKnobs();
}

void SettingWindow::cancelLearning() {
    learning_.clear();
    showLearning();
}

void SettingWindow::showLearning() {
    learnNote_->setText(
        learning_.isEmpty()
            ? QString()
            : tr("「%1」に割り当てるつまみを回してください（Esc で取り消し）").arg(knobTitle(learning_)));
    if (auto* cancel = findChild<QAction*>(QStringLiteral("actCancelLearn"))) cancel->setEnabled(!learning_.isEmpty());
}

void SettingWindow::saveKnobs() { WriteSetting(this, dialogs_, settings::kMidiControllers, knobs_.Text()); }

void SettingWindow::fillKnobMenu(QMenu* menu) {
    menu->clear();
    for (const es::ControllerBinding& b : knobs_.all()) {
        const QString row = ToQString(b.row);
        QAction* forget = menu->addAction(tr("解除: 「%1」 ← %2").arg(knobTitle(row), knobName(row)));
        connect(forget, &QAction::triggered, this, [this, row] { forgetController(row); });
    }
    if (knobs_.empty()) {
        menu->addAction(tr("（割り当てなし）"))->setEnabled(false);
        return;
    }
    menu->addSeparator();
    QAction* all = menu->addAction(tr("すべて解除"));
    all->setObjectName(QStringLiteral("actForgetAllControllers"));
    connect(all, &QAction::triggered, this, [this] {
        knobs_.Clear();
        saveKnobs();
    });
}

void SettingWindow::onReceived(const std::vector<midi::Incoming>& messages) {
    for (const midi::Incoming& m : messages) {
        const auto change = es::AsControlChange(m.bytes);
        if (!change) continue;
        if (!learning_.isEmpty()) {
            // The knob that is turned first is the row's; that turn itself moves nothing.
            knobs_.Bind(change->controller, learning_.toStdString());
            learning_.clear();
            showLearning();
            saveKnobs();
            continue;
        }
        if (const auto row = knobs_.RowOf(change->controller)) turnKnob(*row, change->value);
    }
}

void SettingWindow::turnKnob(const std::string& row, int value) {
    const auto move = es::TurnKnob(setting_, row, value, session_.deviceId);
    if (!move || !move->changed) return;
    refresh();
    // Heard whether auditioning is on or not: that is what the knob is for. Only the
    // row's own message leaves, never the controller itself.
    if (link_) link_->audition(move->message);
    int merge = kNoMerge;
    if (const auto position = es::ParamRowPosition(row))
        merge = kParamMerge + *position;
    else if (const es::Field* f = es::FindField(row))
        merge = kFieldMerge + static_cast<int>(f - es::Fields().data());
    record(rowChange(knobTitle(ToQString(row)), true), merge);
}

}  // namespace nolv::gui
