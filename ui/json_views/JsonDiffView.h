/*
 * Declares a page widget that takes two JSON texts and holds the parts that show how they differ.
 * The work itself sits in static functions that get the texts, dialect, ignored keys and, for the
 * list of differences, the array mode and key name as arguments, so it can run without reading a
 * widget. The live computation carries the list of differences as its result type, while the patch
 * is a separate function that returns text.
 */
#pragma once

#include "app/pages/ToolPage.h"
#include "core/json/JsonComments.h"
#include "core/json/JsonDifference.h"

#include <QSet>

#include <QWidget>

class QLabel;

namespace dexaro {

class CheckLabel;
class CopyButton;
class DiffList;
class Hint;
class InputPane;
class Segmented;
class StatusBanner;
class TextController;
class ValueField;
// The forward declarations are enough because the class holds and returns these types only as
// pointers. Code that calls a member through an accessor has to include the full type.
template <typename T> class LiveCompute;

// Compares two JSON documents structurally and lists the differences.
class JsonDiffView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    explicit JsonDiffView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    static QString originalSample();
    static QString modifiedSample();
    // Parses both sides ("Original: …" / "Modified: …" on failure), leaves out
    // the ignored keys and compares.
    static QList<JsonDifference> diffTask(const QString &left, const QString &right, ArrayMatch mode,
                                          const QString &keyName, JsonDialect dialect = JsonDialect::strict,
                                          const QSet<QString> &ignoredKeys = {});
    // The same inputs as a JSON Patch from the left document to the right one.
    static QString patchTask(const QString &left, const QString &right, JsonDialect dialect,
                             const QSet<QString> &ignoredKeys);

    TextController *left() const { return m_left; }
    TextController *right() const { return m_right; }
    Segmented *modeChoice() const { return m_modeChoice; }
    ValueField *keyField() const { return m_keyField; }
    LiveCompute<QList<JsonDifference>> *live() const { return m_live; }
    QLabel *summary() const { return m_summary; }
    DiffList *list() const { return m_list; }
    StatusBanner *banner() const { return m_banner; }
    Hint *emptyHint() const { return m_emptyHint; }
    CopyButton *copyButton() const { return m_copy; }
    CopyButton *copyPatchButton() const { return m_copyPatch; }
    CheckLabel *commentsOption() const { return m_comments; }
    ValueField *ignoreKeysField() const { return m_ignoreKeys; }

private:
    QString keyName() const;
    JsonDialect dialect() const;
    void rebuild();
    void apply();

    // Apart from the array mode, these members have no initialiser. The constructor has to set
    // each pointer before an accessor or slot reads it.
    TextController *m_left;
    TextController *m_right;
    // Has to agree with the entry the mode choice shows at first, or the page would display one
    // mode and compare in another.
    ArrayMatch m_mode = ArrayMatch::byKey;
    Segmented *m_modeChoice;
    ValueField *m_keyField;
    CheckLabel *m_comments;
    ValueField *m_ignoreKeys;
    CopyButton *m_copyPatch;
    LiveCompute<QList<JsonDifference>> *m_live;
    Hint *m_emptyHint;
    QWidget *m_comparing;
    StatusBanner *m_banner;
    QWidget *m_resultRow;
    QLabel *m_summary;
    CopyButton *m_copy;
    QWidget *m_listPanel;
    DiffList *m_list;
};

} // namespace dexaro
