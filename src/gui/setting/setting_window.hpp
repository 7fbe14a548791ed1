#pragma once
// "ｴﾌｪｸﾄ 設定": a whole effect setting edited at once. Every row starts untouched
// and is set by moving its bar or choosing an entry; Calculate shows all its
// messages in one result window. Settings are kept as presets (.syx files in the
// user's data folder) and read back from a song's .syx/.mid or the clipboard.
// A .mid opened is the window's song: "Save into song" (Ctrl+S) writes it back with
// the window's setting in place of the song's own setup.
// The open song plays to the module from the window's transport (SongTransport),
// with the window's setting as its setup; edits are heard as it plays.
// The window's setting is its own: the tabs of the main window are not touched.
// Every change can be undone (Edit menu, Ctrl+Z) and is heard when undone or
// redone; two versions, A and B, are switched (Ctrl+B) to compare them on the module.
// A hardware knob (a controller on the chosen MIDI input) can be bound to a row from
// the row's menu: turning it sets the row over its range and is heard at once.
// With the insertion types' defaults learned from the module (Edit menu, or nolv-cli
// defaults learn), a parameter at its type's default says so, and "Only what differs" leaves
// such parameters out of what is calculated and put into the song: the type
// message sets them anyway.

#include <QHash>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "core/effect_setting/controller_bindings.hpp"
#include "core/effect_setting/fields.hpp"
#include "core/effect_setting/read_setup.hpp"
#include "core/effect_setting/setting.hpp"
#include "core/effect_setting/type_defaults.hpp"
#include "core/gs/bytes.hpp"
#include "core/gs/timing.hpp"
#include "gui/kit/session.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;

namespace nolv::midi {
class Song;
struct Incoming;
}  // namespace nolv::midi

namespace nolv::gui {

class Dialogs;
class MidiLink;
class MixPage;
class ResultWindows;
class RowsTable;
class SettingHistory;
struct SettingVersion;
class SongTransport;

class SettingWindow : public QWidget {
    Q_OBJECT
public:
    SettingWindow(QWidget* owner, Dialogs& dialogs, const Session& session, ResultWindows& results);
    ~SettingWindow() override;

    const effect_setting::Setting& setting() const { return setting_; }
    // Shows another setting, read from the module (or from where `change` says), as
    // one step that can be undone.
    void setSetting(const effect_setting::Setting& setting, const QString& change = QString());

    // Where presets are kept (the user's data folder unless a test says otherwise).
    void setPresetFolder(const std::filesystem::path& folder);
    // The insertion types' defaults (those learned for the device ID unless a test
    // says otherwise).
    void setDefaults(const effect_setting::TypeDefaults& defaults);
    // What is calculated and put into the song: the setting, without the parameters
    // at their type's default while "Only what differs" is on.
    effect_setting::Setting sentSetting() const;

    // Shows the setting's messages in the result window.
    void calculate();

    // Reads a .syx or .mid file, or hex text (the clipboard), into the window; what
    // cannot be used is said in one box.
    void openFile(const QString& path);
    void openText(const QString& text);

    // The link the open song is played to (and edits heard through while it plays).
    void setMidiLink(MidiLink* link);
    SongTransport& transport() { return *transport_; }

    // Knobs: the next controller arriving on the MIDI input is bound to the row
    // (named as es::ControllerBindings names rows); the binding is kept in the
    // settings file.
    void learnController(const QString& row);
    void forgetController(const QString& row);
    const effect_setting::ControllerBindings& controllers() const { return knobs_; }

    // The gaps the song's new setup keeps between its messages.
    void setSendGaps(const gs::SendGaps& gaps) { gaps_ = gaps; }
    // "曲に保存": the song opened last, written back with this setting as its setup.
    // Unchanged, it is written back byte for byte; a song changed on disk since it was
    // opened, or without room before its first note, is asked about first. True when written.
    bool saveIntoSong();

signals:
    // A row changed: the message that sets it on the module (auditioning).
    void valueMessage(const gs::Bytes& message);
    // "音源から読み込み": the module's current setting is wanted here (setSetting() brings it).
    void readRequested();
    // "音源の既定値を読み込む": the types' defaults are wanted from the module (setDefaults() brings them).
    void learnDefaultsRequested();
    // Switching A/B: the rows that differ, to be sent as Send All sends.
    void sendRequested(const std::vector<gs::Bytes>& messages);

private:
    QWidget* buildInsertionPage();
    QWidget* buildSubPage();
    QWidget* buildPartsPage();
    QWidget* buildSystemPage(tables::EffectType effect);
    QWidget* buildPresetsPanel();
    // "編集": undo, redo and the A/B versions.
    void buildEditMenu(QLayout* layout, QPushButton* switchButton);
    // A table of the setting's fields that `rowName` names (empty: not in this table);
    // a row edited is heard as its field's message.
    RowsTable* fieldTable(const QString& objectName, QWidget* page,
                          const std::function<QString(const effect_setting::Field&)>& rowName);

    void onCategoryChosen(int index);
    void onTypeChosen(int index);
    // A type chosen in the lists: set, shown with its rows, and heard.
    void chooseType(int type);
    void onTypeToggled(bool on);
    void onMacroChosen(tables::EffectType effect, int index);
    void onPartChosen(bool eq, int index, int choice);
    void onMixChosen(int index, int param, effect_setting::Value value);
    // A part's whole strip untouched again, or set to the module's defaults: one step.
    void onStripChosen(int index, bool defaults);
    void onResetToggled(bool on);
    void clearAll();
    void chooseFile();
    void openClipboard();

    // "Only what differs" on: how many parameters at their type's default were left
    // out, as a note in the status bar.
    void noteLeftOut();
    void showRead(const effect_setting::SetupReader& reader, const QString& source, const QString& change);
    // The window's setting changed: one step of the history, named `text`; steps of
    // the same `mergeId` in a row are one.
    void record(const QString& text, int mergeId = -1);
    // The step name of a row set or made untouched.
    static QString rowChange(const QString& row, bool set);
    // A step undone or redone, or the other version: shown, and the rows that differ heard.
    void showVersion(const SettingVersion& from, const SettingVersion& to, bool switched);
    void showLetter();
    // The title names the song, and saving into it is offered, while one is open.
    void showSong();
    void refresh();
    void rebuildParamRows();
    void hear(const gs::Bytes& message);

    // Controllers arrived: learned, or turning the rows bound to them.
    void onReceived(const std::vector<midi::Incoming>& messages);
    void turnKnob(const std::string& row, int value);
    void cancelLearning();
    void showLearning();
    void saveKnobs();
    // The row as its table names it, and its knob as "Ch 1 CC 74" (empty: none).
    QString knobTitle(const QString& row) const;
    QString knobName(const QString& row) const;
    void connectKnobs(RowsTable* table);
    void fillKnobMenu(QMenu* menu);

    void refreshPresets();
    // The selected preset's name as the file system gives it (bytes, not always UTF-8).
    std::string selectedPreset() const;
    void loadPreset();
    void savePreset();
    void renamePreset();
    void deletePreset();
    void tellPresetError(const QString& what, const std::string& error);

    Dialogs& dialogs_;
    const Session& session_;
    ResultWindows& results_;
    effect_setting::Setting setting_;
    effect_setting::TypeDefaults defaults_;
    int shownType_ = 1;  // the type the lists show while none is set
    std::filesystem::path presetFolder_;
    gs::SendGaps gaps_;
    std::unique_ptr<midi::Song> song_;  // the song opened, as it was read or last saved
    QString songPath_;
    effect_setting::Setting songSetting_;  // the setting of its setup as read or saved

    QTabWidget* pages_;
    QCheckBox* reset_;
    QCheckBox* typeSet_;
    QComboBox* categoryList_;
    QComboBox* typeList_;
    QCheckBox* changesOnly_;
    RowsTable* params_;
    RowsTable* sub_;
    std::array<QComboBox*, 3> macros_{};
    std::array<RowsTable*, 4> system_{};
    std::array<QComboBox*, effect_setting::kPartCount> assigns_{};
    std::array<QComboBox*, effect_setting::kPartCount> eqSwitches_{};
    MixPage* mix_;
    QListWidget* presets_;
    QPushButton* saveSong_;
    SettingHistory* history_;
    QLabel* letter_;  // which version is shown
    SongTransport* transport_;
    MidiLink* link_ = nullptr;
    effect_setting::ControllerBindings knobs_;
    QString learning_;  // the row waiting for a knob
    QLabel* learnNote_;
    QHash<QString, QString> knobTitles_;
};

}  // namespace nolv::gui
