/*
 * Connects a text field to a list of its characters. A text change makes m_live inspect the text
 * and pass the result to showResult, while showFileCheck decides whether the banner about the last
 * checked file still applies. Files come in by dialog or by path, and both ways meet in
 * startCheck, which detects the encoding on a worker. The decoded text then goes into the input
 * and is inspected like typed text. A click on a row comes back as pick, which selects that
 * character in the editor.
 */
#include "ui/charset_view/CharInspectorView.h"

#include "ui/charset_view/CharacterList.h"
#include "ui/kit/Kit.h"

#include <QFutureWatcher>
#include <QListView>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace dexaro {

namespace {

constexpr char16_t findInPageGlyph = 0xE880;

} // namespace

QString CharInspectorView::sampleText()
{
    // The hidden characters are written as escapes so that they can be seen in the source. The
    // emoji takes two UTF-16 units, which exercises the offset handling in pick.
    return QStringLiteral("Price:\u00A0€10 — “quoted”\u200B text, café\uFEFF and 😀.\r\n"
                          "A right-to-left mark\u200F hides here, and a soft hy\u00ADphen.");
}

CharInspectorView::CharInspectorView(QWidget *parent)
    : QWidget(parent)
    , m_input(new TextController(this))
{
    auto *controls = new ControlBar(this);
    m_checkFile = new KitButton(QStringLiteral("Check a file’s encoding…"), findInPageGlyph,
                                KitButton::Look::iconText, this);
    m_checkFile->setObjectName(QStringLiteral("checkFileButton"));
    connect(m_checkFile, &KitButton::clicked, this, &CharInspectorView::checkFile);
    // The filters are listed in enum order because setFilter uses int(filter) as the segment
    // index.
    m_filterChoice = Segmented::of<CharFilter>(
        {CharFilter::all, CharFilter::nonAscii, CharFilter::unusual},
        [](const CharFilter &filter) { return charFilters::label(filter); }, m_filter,
        [this](const CharFilter &filter) { setFilter(filter); }, this);
    m_filterChoice->setObjectName(QStringLiteral("filterChoice"));
    controls->addControl(m_checkFile);
    controls->addControl(m_filterChoice);

    m_fileBanner = new StatusBanner(QString(), false, this);
    m_fileBanner->setObjectName(QStringLiteral("fileBanner"));
    m_fileBanner->hide();

    m_inputPane = new InputPane(QStringLiteral("Text"), m_input, sampleText(), this);
    m_list = new CharacterList(this);
    // The list asks for the offset while painting and stores no copy, so the mark goes away once
    // the text differs.
    m_list->setPickedOffset([this] { return pickedOffset(); });
    connect(m_list, &CharacterList::characterClicked, this, &CharInspectorView::pick);
    auto *split = new AdaptiveSplit(m_inputPane, m_list, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(controls);
    layout->addWidget(m_fileBanner);
    layout->addSpacing(4);
    layout->addWidget(split, 1);

    // The function captures nothing and works only on the text it is given, so it can run away
    // from the UI thread.
    m_live =
        new LiveCompute<Inspection>(LiveComputeBase::Sources{m_input}, firstInput([](const QString &text) {
                                        Inspection inspection{CharsetTools::inspect(text), {}};
                                        inspection.summary = CharsetTools::summarize(inspection.chars);
                                        return inspection;
                                    }),
                                    this);
    connect(m_live, &LiveComputeBase::resultChanged, this, &CharInspectorView::showResult);
    connect(m_input, &TextController::textChanged, this, &CharInspectorView::showFileCheck);
    // The connection above reports only later changes, so the first state is shown by hand. This
    // needs both m_list and m_live and therefore comes last.
    showResult();
}

void CharInspectorView::setFilter(CharFilter filter)
{
    if (filter == m_filter)
        return;
    // Set before the control is updated: if the control reports the new index back here, the
    // equality test above ends the round.
    m_filter = filter;
    m_filterChoice->setCurrentIndex(int(filter));
    // The text is not inspected again; the present result is only filtered anew.
    showResult();
}

std::optional<qint32> CharInspectorView::pickedOffset() const
{
    // A pick belongs to the text it was made in.
    if (m_pickedOffset && m_pickedText == m_input->text())
        return m_pickedOffset;
    return std::nullopt;
}

void CharInspectorView::pick(const CharInfo &info)
{
    const QString &text = m_input->text();
    // The list may still show the characters of an earlier text, so the offset is checked before
    // anything is stored.
    if (info.offset < 0 || info.offset >= text.size())
        return;
    m_pickedOffset = info.offset;
    // Keeping the text costs little, as QString shares its data. If an edit is undone, the texts
    // are equal again and the pick returns.
    m_pickedText = text;
    // Offsets count UTF-16 units, and a code point above U+FFFF takes two. An emoji at offset 5
    // selects 5 to 7, é at the same place 5 to 6.
    const qsizetype length = info.codePoint > 0xFFFF ? 2 : 1;
    const qsizetype end = qMin<qsizetype>(info.offset + length, text.size());
    m_input->setSelection({info.offset, end});
    // No model data changes with a pick, so the repaint has to be requested here.
    m_list->listView()->viewport()->update();
    m_inputPane->editor()->setFocus(Qt::OtherFocusReason);
}

void CharInspectorView::showResult()
{
    const LiveResult<Inspection> &result = m_live->result();
    if (result.value)
        m_list->show(result.value->chars, result.value->summary, m_filter, result.busy);
    else
        m_list->show(std::nullopt, std::nullopt, m_filter, result.busy);
}

void CharInspectorView::showFileCheck()
{
    // The whole text is compared, so one edited character hides the banner. The check itself is
    // kept and shows again when the text matches once more.
    const bool matches = m_fileCheck && m_input->document()->sameText(m_fileCheck->second.text);
    m_fileBanner->setVisible(matches);
    if (!matches)
        return;
    const EncodingGuess &guess = m_fileCheck->second;
    m_fileBanner->setMessage(m_fileCheck->first + QStringLiteral(": ") +
                                 textEncodings::label(guess.encoding) + QStringLiteral(". ") + guess.reason +
                                 QStringLiteral(" Line endings: ") + guess.lineEndings + QStringLiteral("."),
                             false);
}

void CharInspectorView::checkFile()
{
    std::optional<PickedFile> file;
    try {
        file = files::pickFile(this);
    } catch (...) {
        showError(this, QStringLiteral("Couldn't open the file: ") + errorMessage(std::current_exception()));
        return;
    }
    // No file was picked, which is not an error.
    if (!file)
        return;

    // The bytes are already in memory here, whereas openPath leaves the reading to the worker.
    startCheck(file->name, [bytes = std::move(file->bytes)] { return bytes; });
}

void CharInspectorView::openPath(const QString &path)
{
    startCheck(files::fileNameOf(path), [path] { return files::readAll(path); });
}

void CharInspectorView::startCheck(const QString &name, std::function<QByteArray()> read)
{
    // Reading and detection of a large file run on a worker; only the newest check counts.
    const int generation = ++m_fileGeneration;
    // As a child of the view, the watcher goes away with it, and its handler then no longer runs.
    auto *watcher = new QFutureWatcher<EncodingGuess>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, name] {
        // Comes before the generation test so that outdated watchers are freed too. If check 2
        // starts while check 1 is running, check 1 finds 1 against 2 and is dropped along with any
        // error.
        watcher->deleteLater();
        if (generation != m_fileGeneration)
            return;
        try {
            // result() rethrows what the worker threw, so reading failures are reported from here.
            applyGuess(name, watcher->result());
        } catch (...) {
            showError(this, QStringLiteral("Couldn't open the file: ") +
                                errorMessage(unwrapTaskFailure(std::current_exception())));
        }
    });
    watcher->setFuture(QtConcurrent::run([read = std::move(read)] {
        try {
            return CharsetTools::detect(read());
        } catch (...) {
            // QtConcurrent passes on only QException types as they are, so the failure travels
            // wrapped and the handler above unwraps it.
            throw TaskFailure(std::current_exception());
        }
    }));
}

void CharInspectorView::applyGuess(const QString &fileName, const EncodingGuess &guess)
{
    // Stored before setText, whose change signal already runs showFileCheck. The call after it
    // covers a file whose text equals the present input, where no change may be signalled.
    m_fileCheck = qMakePair(fileName, guess);
    m_input->setText(guess.text);
    showFileCheck();
}

QMap<QString, SavableField> CharInspectorView::savableFields()
{
    // Only the text is saved; the filter and the file check are not.
    return {{QStringLiteral("input"), m_input->savable()}};
}

// Registers the page during static initialisation.
static const ToolPageRegistration registration(Tool::charInspector,
                                               [](QWidget *parent) { return new CharInspectorView(parent); });

} // namespace dexaro
