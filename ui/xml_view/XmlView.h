#pragma once

#include "app/pages/ToolPage.h"

#include <QStringList>
#include <QWidget>

class QStackedWidget;

namespace dexaro {

class CheckLabel;
class InputPane;
class OutputPane;
class Segmented;
class StatusBanner;
class TextController;
template <typename T> class LiveCompute;

// What the page shows for one computation: the formatted or minified text,
// or the verdict of a validation.
struct XmlOutcome
{
    QString text;
    bool valid = true;
    QString verdict;
};

// Formats, minifies or validates XML; validation takes an XSD in a second input.
class XmlView : public QWidget, public SavableInputs
{
    Q_OBJECT
public:
    enum class Mode { format, minify, validate };

    explicit XmlView(QWidget *parent = nullptr);

    QMap<QString, SavableField> savableFields() override;

    static QString modeName(Mode mode);
    // The computation of one mode, safe to run on a worker.
    static XmlOutcome compute(Mode mode, const QString &indent, bool keepComments, const QString &xml,
                              const QString &xsd);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    TextController *xml() const { return m_xml; }
    TextController *xsd() const { return m_xsd; }
    Segmented *modeChoice() const { return m_modeChoice; }
    Segmented *indentChoice() const { return m_indentChoice; }
    CheckLabel *commentsCheck() const { return m_comments; }
    InputPane *xmlPane() const { return m_xmlPane; }
    InputPane *xsdPane() const { return m_xsdPane; }
    OutputPane *outputPane() const { return m_outputPane; }
    LiveCompute<XmlOutcome> *live() const { return m_live; }
    StatusBanner *banner() const { return m_banner; }

private:
    void rebuild();
    void apply();

    TextController *m_xml;
    TextController *m_xsd;
    Mode m_mode = Mode::format;
    bool m_highlighting = true;
    QString m_indent = QStringLiteral("  ");
    Segmented *m_modeChoice;
    Segmented *m_indentChoice;
    CheckLabel *m_comments;
    InputPane *m_xmlPane;
    InputPane *m_xsdPane;
    OutputPane *m_outputPane;
    QStackedWidget *m_second;
    LiveCompute<XmlOutcome> *m_live;
    QWidget *m_bannerRow;
    StatusBanner *m_banner;
};

} // namespace dexaro
