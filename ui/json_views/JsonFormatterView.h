#pragma once

#include "app/pages/ToolPage.h"

#include <QWidget>

namespace dexaro {

class CheckLabel;
class Segmented;
class TextController;
class TransformView;

// Pretty-prints JSON with two spaces, four spaces or a tab, or minifies it;
// optionally reads comments (kept in indented output), sorts keys and
// escapes non-ASCII characters.
class JsonFormatterView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    explicit JsonFormatterView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    TransformView *transformView() const { return m_view; }
    Segmented *indentChoice() const { return m_indentChoice; }
    CheckLabel *commentsOption() const { return m_comments; }
    CheckLabel *sortKeysOption() const { return m_sortKeys; }
    CheckLabel *asciiOption() const { return m_ascii; }

    // "93 bytes → 60 bytes (35% smaller)": lengths in UTF-16 code units.
    static QString minifySavings(qsizetype inputLength, const QString &output);

private:
    void rebuild();

    TextController *m_input;
    TransformView *m_view;
    Segmented *m_indentChoice;
    CheckLabel *m_comments;
    CheckLabel *m_sortKeys;
    CheckLabel *m_ascii;
    QString m_indent = QStringLiteral("  ");
};

} // namespace dexaro
