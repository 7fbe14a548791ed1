#include "gui/shell/help_viewer.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/kit/language.hpp"
#include "gui/kit/placement.hpp"
#include "gui/kit/stacking.hpp"

namespace nolv::gui {

namespace {

const QString kContentsPage = QStringLiteral("index.html");

QString& FolderOverride() {
    static QString folder;
    return folder;
}

constexpr int kFileRole = Qt::UserRole;

// Full-width and half-width forms count as the same letters ("ｸﾘｱ" finds "クリア").
QString Folded(const QString& text) { return text.normalized(QString::NormalizationForm_KC); }

// Selects the first place where `key` occurs in the browser's page, compared in the
// folded form. Each piece of the page (a character, with a following half-width sound
// mark or low surrogate) is folded on its own, so places map back to the page.
void SelectFolded(QTextBrowser* browser, const QString& key) {
    const QString wanted = Folded(key);
    const QString text = browser->document()->toRawText();  // one character per cursor position
    QString folded;
    QList<int> start;  // for each folded character, where its piece starts in `text`
    QList<int> end;    // and where it ends
    for (int i = 0; i < text.size();) {
        int length = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()) length = 2;
        if (i + length < text.size() && (text.at(i + length) == QChar(0xFF9E) || text.at(i + length) == QChar(0xFF9F)))
            ++length;
        const QString piece = Folded(text.mid(i, length));
        for (int k = 0; k < piece.size(); ++k) {
            start << i;
            end << i + length;
        }
        folded += piece;
        i += length;
    }
    const int at = folded.indexOf(wanted, 0, Qt::CaseInsensitive);
    if (at < 0 || wanted.isEmpty()) return;
    QTextCursor cursor(browser->document());
    cursor.setPosition(start[at]);
    cursor.setPosition(end[at + wanted.size() - 1], QTextCursor::KeepAnchor);
    browser->setTextCursor(cursor);
    browser->ensureCursorVisible();
}

}  // namespace

QString HelpDocumentFolder() { return HelpDocumentFolder(InterfaceLanguage()); }

QString HelpDocumentFolder(Language language) {
    // The English pages stand in a folder of their own inside the document's.
    auto inLanguage = [language](const QString& folder) {
        return language == Language::English ? QDir(folder).filePath(QStringLiteral("en")) : folder;
    };
    if (!FolderOverride().isEmpty()) return inLanguage(FolderOverride());
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString besideProgram = inLanguage(programDir.filePath(QStringLiteral("help/NOLV_M")));
    const QString installed =
        inLanguage(QDir::cleanPath(programDir.filePath(QStringLiteral("../share/nolv-manager/help/NOLV_M"))));
    for (const QString& folder : {besideProgram, installed}) {
        if (QFileInfo::exists(QDir(folder).filePath(kContentsPage))) return folder;
    }
    return besideProgram;  // named in the report of a missing document
}

void SetHelpDocumentFolder(const QString& folder) { FolderOverride() = folder; }

HelpViewer::HelpViewer(QWidget* owner)
    : QWidget(owner, Qt::Window),
      browser_(new QTextBrowser(this)),
      searchField_(new QLineEdit(this)),
      results_(new QListWidget(this)) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(tr("Nolv Manager ﾍﾙﾌﾟ"));
    browser_->setObjectName(QStringLiteral("browser"));
    searchField_->setObjectName(QStringLiteral("searchField"));
    results_->setObjectName(QStringLiteral("searchResults"));
    browser_->setOpenExternalLinks(true);
    searchField_->setClearButtonEnabled(true);
    searchField_->setPlaceholderText(tr("ｷｰﾜｰﾄﾞ を入力"));

    auto* contents = new QPushButton(tr("目次(&C)"), this);
    contents->setObjectName(QStringLiteral("contentsButton"));
    auto* back = new QPushButton(tr("戻る(&B)"), this);
    back->setObjectName(QStringLiteral("backButton"));
    auto* searchLabel = new QLabel(tr("検索(&S)："), this);
    searchLabel->setBuddy(searchField_);

    auto* top = new QHBoxLayout;
    top->addWidget(contents);
    top->addWidget(back);
    top->addStretch(1);
    auto* side = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(searchLabel);
    sideLayout->addWidget(searchField_);
    sideLayout->addWidget(results_);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(side);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 560});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    resize(800, 580);
    // Escape closes the viewer from any of its controls.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    connect(contents, &QPushButton::clicked, this, &HelpViewer::showContents);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(searchField_, &QLineEdit::textChanged, this, &HelpViewer::search);
    // Down from the search field goes on into the results, as in a search box with a list.
    searchField_->installEventFilter(this);
    connect(results_, &QListWidget::itemActivated, this, &HelpViewer::openResult);
    connect(results_, &QListWidget::itemClicked, this, &HelpViewer::openResult);
    back->setEnabled(false);

    load();
}

void HelpViewer::load() {
    folder_ = HelpDocumentFolder();
    const QDir dir(folder_);
    found_ = QFileInfo::exists(dir.filePath(kContentsPage));
    pages_.clear();
    if (!found_) return;
    browser_->setSearchPaths({folder_});
    const QStringList files = dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    // The contents page first, then the pages in the order it names them.
    QString contentsHtml;
    {
        QFile file(dir.filePath(kContentsPage));
        if (file.open(QIODevice::ReadOnly)) contentsHtml = QString::fromUtf8(file.readAll());
    }
    QStringList ordered{kContentsPage};
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+\\.html)"));
    for (auto it = link.globalMatch(contentsHtml); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (files.contains(name) && !ordered.contains(name)) ordered << name;
    }
    for (const QString& name : files) {
        if (!ordered.contains(name)) ordered << name;
    }
    for (const QString& name : ordered) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        QString title = document.metaInformation(QTextDocument::DocumentTitle);
        if (title.isEmpty()) title = name;
        pages_.append({name, Folded(title), title, Folded(document.toPlainText())});
    }
}

void HelpViewer::showContents() {
    if (!found_) {
        browser_->clearHistory();
        browser_->setHtml(tr("<h2>ﾍﾙﾌﾟ ﾌｧｲﾙ が見つかりません。</h2>"
                             "<p>ﾍﾙﾌﾟ ﾌｧｲﾙ が移動されたか、削除された可能性があります。</p>"
                             "<p>%1</p>")
                              .arg(QDir::toNativeSeparators(QDir(folder_).filePath(kContentsPage)).toHtmlEscaped()));
        return;
    }
    browser_->setSource(QUrl::fromLocalFile(QDir(folder_).filePath(kContentsPage)));
}

void HelpViewer::showPage(const QString& page) {
    const QString file = page.section(QLatin1Char('#'), 0, 0);
    if (!found_ || !QFileInfo::exists(QDir(folder_).filePath(file))) {
        showContents();
        return;
    }
    QUrl url = QUrl::fromLocalFile(QDir(folder_).filePath(file));
    if (page.contains(QLatin1Char('#'))) url.setFragment(page.section(QLatin1Char('#'), 1));
    browser_->setSource(url);
}

void HelpViewer::showSearch() {
    if (browser_->source().isEmpty()) showContents();
    searchField_->clear();
    search(QString());
    searchField_->setFocus(Qt::OtherFocusReason);
}

void HelpViewer::search(const QString& key) {
    results_->clear();
    const QString wanted = Folded(key.trimmed());
    for (const Page& page : pages_) {
        if (wanted.isEmpty() || page.foldedTitle.contains(wanted, Qt::CaseInsensitive) ||
            page.foldedText.contains(wanted, Qt::CaseInsensitive)) {
            auto* item = new QListWidgetItem(page.title, results_);
            item->setData(kFileRole, page.file);
        }
    }
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == searchField_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            results_->count() > 0) {
            if (results_->currentRow() < 0) results_->setCurrentRow(0);
            results_->currentItem()->setSelected(true);
            results_->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HelpViewer::openResult() {
    const QListWidgetItem* item = results_->currentItem();
    if (item == nullptr) return;
    browser_->setSource(QUrl::fromLocalFile(QDir(folder_).filePath(item->data(kFileRole).toString())));
    const QString key = searchField_->text().trimmed();
    if (!key.isEmpty()) SelectFolded(browser_, key);  // shows the first place the key occurs
}

void HelpViewer::bringUp(std::int16_t foreViewFlag) {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    if (!placed_ && parentWidget() != nullptr) {
        PlaceWindowBeside(this, parentWidget());
        placed_ = true;  // later it opens where the user left it
    }
    ApplyAlwaysOnTopRule(this, foreViewFlag);
    activateWindow();
}

namespace {

HelpViewer* ViewerOf(QWidget* owner) {
    static QPointer<HelpViewer> ownerless;
    if (owner == nullptr) {
        if (ownerless.isNull()) {
            ownerless = new HelpViewer(nullptr);
            ownerless->setAttribute(Qt::WA_DeleteOnClose);
        }
        return ownerless;
    }
    if (auto* viewer = owner->findChild<HelpViewer*>(QString(), Qt::FindDirectChildrenOnly)) {
        return viewer;
    }
    return new HelpViewer(owner);
}

}  // namespace

HelpViewer* ShowHelpContents(QWidget* owner, const Session& session) {
    HelpViewer* viewer = ViewerOf(owner);
    viewer->showContents();
    viewer->bringUp(session.foreViewFlag);
    return viewer;
}

HelpViewer* ShowHelpPage(QWidget* owner, const QString& page, const Session& session) {
    HelpViewer* viewer = ViewerOf(owner);
    viewer->showPage(page);
    viewer->bringUp(session.foreViewFlag);
    return viewer;
}

HelpViewer* ShowHelpSearch(QWidget* owner, const Session& session) {
    HelpViewer* viewer = ViewerOf(owner);
    viewer->bringUp(session.foreViewFlag);
    viewer->showSearch();
    return viewer;
}

}  // namespace nolv::gui
