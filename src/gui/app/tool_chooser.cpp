#include "app/tool_chooser.hpp"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <algorithm>

#include "app/dialogs.hpp"
#include "app/settings_file.hpp"
#include "app/stacking.hpp"
#include "app/tools.hpp"

namespace nolv::gui {

namespace {

constexpr int kPathRole = Qt::UserRole;

// '*' and '?' only, without regard to case, like the file list of the system it
// comes from; '[' is an ordinary character of a name.
QRegularExpression WildcardPattern(const QString& pattern) {
    QString escaped = pattern;
    escaped.replace(QLatin1Char('['), QStringLiteral("[[]"));
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(escaped),
                              QRegularExpression::CaseInsensitiveOption);
}

// The root among `roots` that holds `path`: the longest one that is its prefix.
QString RootOf(const QString& path, const QStringList& roots) {
    QString best = QDir::rootPath();
    for (const QString& root : roots) {
        const QString withSlash = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        const bool holds = path == root || path.startsWith(withSlash, Qt::CaseInsensitive) ||
                           path + QLatin1Char('/') == withSlash;
        if (holds && root.size() > best.size()) best = root;
    }
    return best;
}

}  // namespace

QStringList StorageRoots() {
    QStringList roots{QDir::rootPath()};
    QStringList volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = QDir::fromNativeSeparators(volume.rootPath());
        // Containers mount single files too; only folders can be browsed.
        if (root.isEmpty() || roots.contains(root) || volumes.contains(root) ||
            !QFileInfo(root).isDir()) {
            continue;
        }
        volumes << root;
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return roots + volumes;
}

QStringList MatchingFiles(const QString& folder, const QString& pattern) {
    const QRegularExpression main = WildcardPattern(pattern);
    QRegularExpression programs;
    bool alsoPrograms = false;
#ifndef Q_OS_WIN
    if (pattern.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) {
        programs = WildcardPattern(pattern.chopped(4));
        alsoPrograms = true;
    }
#endif
    QStringList names;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (main.match(name).hasMatch() ||
            (alsoPrograms && entry.isExecutable() && programs.match(name).hasMatch())) {
            names << name;
        }
    }
    return names;
}

QString JoinPath(const QString& folder, const QString& fileName) {
    QString base = QDir::fromNativeSeparators(folder);
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return QDir::toNativeSeparators(base + fileName);
}

ToolChooser::ToolChooser(QWidget* parent, Dialogs& dialogs)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs),
      pattern_(kSequencerPattern),
      Label1(new QLabel(QStringLiteral("ｼｰｹﾝｻｰ を選択してください。"), this)),
      Drive1(new QComboBox(this)),
      Dir1(new QListWidget(this)),
      File1(new QListWidget(this)),
      label2(new QLineEdit(this)),
      lblName(new QLabel(QStringLiteral("ｿﾌﾄｳｪｱ の名前："), this)),
      txtName(new QLineEdit(this)),
      Command1(new QPushButton(QStringLiteral("OK"), this)),
      Command2(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("frmTool"));
    setWindowTitle(QStringLiteral("ﾂｰﾙ の設定"));
    setModal(false);
    Label1->setObjectName(QStringLiteral("Label1"));
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1->setObjectName(QStringLiteral("File1"));
    label2->setObjectName(QStringLiteral("label2"));
    lblName->setObjectName(QStringLiteral("lblName"));
    txtName->setObjectName(QStringLiteral("txtName"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));

    label2->setEnabled(false);
    label2->setReadOnly(true);
    lblName->setBuddy(txtName);
    Command1->setDefault(true);
    Dir1->setMinimumSize(220, 200);
    File1->setMinimumSize(220, 230);
    File1->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(Drive1);
    left->addWidget(Dir1);
    lists->addLayout(left);
    lists->addWidget(File1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblName);
    bottom->addWidget(txtName, 1);
    bottom->addWidget(Command1);
    bottom->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(lists);
    layout->addWidget(label2);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const QStringList roots = StorageRoots();
    for (const QString& root : roots) Drive1->addItem(QDir::toNativeSeparators(root), root);
    const QString start = QDir::current().absolutePath();
    lastFolderOfDrive_.insert(RootOf(start, roots), start);
    setFolder(start);

    connect(Drive1, &QComboBox::activated, this, &ToolChooser::onDriveChanged);
    connect(Dir1, &QListWidget::itemActivated, this, &ToolChooser::onFolderActivated);
    connect(File1, &QListWidget::itemSelectionChanged, this, &ToolChooser::onFileSelected);
    connect(Command1, &QPushButton::clicked, this, &ToolChooser::store);
    connect(Command2, &QPushButton::clicked, this, &QWidget::hide);
}

void ToolChooser::showFirstTime() {
    ApplyAlwaysOnTopRule(this);
    raise();
    activateWindow();
}

void ToolChooser::showAgain() {
    show();
    raise();
    activateWindow();
}

void ToolChooser::setPattern(const QString& pattern) {
    pattern_ = pattern;
    fillFiles();
}

void ToolChooser::setPrompt(const QString& prompt) { Label1->setText(prompt); }

void ToolChooser::setToolName(const QString& name) { txtName->setText(name); }

QString ToolChooser::drive() const { return driveRoot_; }

bool ToolChooser::setDrive(const QString& root) {
    const QStorageInfo volume(root);
    const QDir rootDir(root);
    if (!volume.isValid() || !volume.isReady() || !rootDir.exists() || !rootDir.isReadable()) {
        // Back to the drive of the folder still shown.
        const QSignalBlocker block(Drive1);
        Drive1->setCurrentIndex(Drive1->findData(driveRoot_));
        dialogs_.tell(this, kProgramTitle, QStringLiteral("デバイスが準備されていません。"),
                      Dialogs::Icon::Warning);
        return false;
    }
    QString target = lastFolderOfDrive_.value(root, root);
    if (!QFileInfo(target).isDir()) target = root;
    setFolder(target);
    return true;
}

void ToolChooser::setFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir()) return;
    folder_ = QDir::cleanPath(info.absoluteFilePath());
    QStringList roots;
    for (int i = 0; i < Drive1->count(); ++i) roots << Drive1->itemData(i).toString();
    driveRoot_ = RootOf(folder_, roots);
    lastFolderOfDrive_.insert(driveRoot_, folder_);
    {
        const QSignalBlocker block(Drive1);
        Drive1->setCurrentIndex(Drive1->findData(driveRoot_));
    }
    fillFolders();
    fillFiles();
}

bool ToolChooser::chooseFile(const QString& fileName) {
    const auto found = File1->findItems(fileName, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    File1->setCurrentItem(found.first());
    found.first()->setSelected(true);
    return true;
}

QString ToolChooser::chosenPath() const { return label2->text(); }

bool ToolChooser::store() {
    const QString name = txtName->text();
    // A name of blanks only would read back as no name at all.
    if (name.trimmed().isEmpty()) {
        dialogs_.tell(this, kProgramTitle, QStringLiteral("ｿﾌﾄの名前を入力してください。"));
        return false;
    }
    const std::string_view section = editorMode() ? "Korvex" : "Sequencer";
    const std::string storedName = name.toStdString();
    const std::string storedPath = ToolPathBytes(chosenPath());
    // Both are checked before either is written, so a name never ends up paired with
    // the path of another program.
    if (!settings::IniFile::CanStore(section, "Name", storedName)) {
        dialogs_.tell(this, kProgramTitle, QStringLiteral("ｿﾌﾄの名前 に改行は使えません。"),
                      Dialogs::Icon::Warning);
        return false;
    }
    if (!settings::IniFile::CanStore(section, "Path", storedPath)) {
        dialogs_.tell(this, kProgramTitle,
                      QStringLiteral("この ﾌｧｲﾙ の場所は設定ﾌｧｲﾙ に保存できません。\n") + chosenPath(),
                      Dialogs::Icon::Warning);
        return false;
    }
    if (!WriteSetting(this, dialogs_, section, "Name", storedName) ||
        !WriteSetting(this, dialogs_, section, "Path", storedPath)) {
        return false;  // reported; the dialog stays so the user can try again or cancel
    }
    hide();
    return true;
}

void ToolChooser::onDriveChanged(int index) { setDrive(Drive1->itemData(index).toString()); }

void ToolChooser::onFolderActivated() {
    if (QListWidgetItem* item = Dir1->currentItem()) setFolder(item->data(kPathRole).toString());
}

void ToolChooser::onFileSelected() {
    if (filling_) return;
    const auto selected = File1->selectedItems();
    if (!selected.isEmpty()) label2->setText(JoinPath(folder_, selected.first()->text()));
}

void ToolChooser::fillFolders() {
    // Like a folder tree opened down to the current folder: the chain of folders from
    // the root, then the subfolders of the current one, each level indented.
    Dir1->clear();
    QStringList chain;
    for (QDir dir(folder_);; ) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp()) break;
    }
    const QString indentUnit = QStringLiteral("  ");
    int depth = 0;
    for (const QString& path : chain) {
        const QString name = depth == 0 ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName();
        auto* item = new QListWidgetItem(indentUnit.repeated(depth) + name, Dir1);
        item->setData(kPathRole, path);
        if (path == folder_) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            Dir1->setCurrentItem(item);
        }
        ++depth;
    }
    const QStringList subfolders =
        QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subfolders) {
        auto* item = new QListWidgetItem(indentUnit.repeated(depth) + sub, Dir1);
        item->setData(kPathRole, QDir(folder_).filePath(sub));
    }
}

void ToolChooser::fillFiles() {
    filling_ = true;
    File1->clear();
    File1->addItems(MatchingFiles(folder_, pattern_));
    filling_ = false;
}

}  // namespace nolv::gui
