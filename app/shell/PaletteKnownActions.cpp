/*
 * Holds a fixed table of control labels per tool, so that commands() can offer a page's actions
 * without building the page. The labels are more than display text: pressOnPage() compares them
 * with the text on the page, so a renamed button must be renamed here as well. Where a page is
 * already built, commands() adds the labels it finds there to the ones from this table.
 */
#include "app/shell/PaletteCommands.h"

namespace dexaro::palette {

// What each page offers, as its buttons and choices are labelled; a test
// builds every page and checks that each label is still there.
QStringList knownActions(Tool tool)
{
    // The labels contain characters outside ASCII, such as "…", "→" and "’", so they are decoded
    // as UTF-8.
    const auto labels = [](std::initializer_list<const char *> list) {
        QStringList result;
        for (const char *label : list)
            result.append(QString::fromUtf8(label));
        return result;
    };
    // There is no default case, which lets compilers warn when a new tool has no entry here.
    switch (tool) {
    case Tool::jsonViewer:
        return labels({"Text", "Tree", "Allow comments", "Open file", "Sample", "Clear"});
    case Tool::jsonFormatter:
        // The comparison is exact and respects case. A label that matches nothing on the page
        // still gets its command, but running it opens the tool and presses nothing.
        return labels({"2 spaces", "4 spaces", "Tab", "Minify", "Allow comments", "Sort keys",
                       "Escape non-ASCII", "Open file", "Sample", "Clear", "Copy"});
    case Tool::jsonValidator:
        return labels({"Open file", "Sample", "Clear"});
    case Tool::jsonDiff:
        return labels({"Open file", "Sample", "Clear", "By position", "Ignore order", "Match by key",
                       "Allow comments"});
    case Tool::wordCounter:
        return labels({"Open file", "Sample", "Clear"});
    case Tool::uuid:
        // Labels are written as they read after plainLabel(), without mnemonic ampersands and
        // without spaces at either end.
        return labels({"v4 (random)", "v7 (time-ordered)", "Uppercase", "Hyphens", "Generate", "Copy"});
    case Tool::regex:
        return labels({"Ignore case", "Multiline", "Dot matches newline", "Unicode", "Unicode sets",
                       "Replace", "Sample"});
    case Tool::timestamp:
        // This table does not pass through isActionLabel(), which applies only to labels read from
        // a page. "Now", with three characters, would just pass its length check.
        return labels({"Now", "Copy"});
    case Tool::cron:
        return labels({"Include seconds", "Show times in UTC", "Copy", "Every minute", "Every 5 minutes",
                       "Every 15 minutes", "Hourly", "Daily at midnight", "Weekly on Sunday",
                       "Monthly on the 1st", "Yearly on 1 January"});
    case Tool::password:
        // The ranges use an en dash, not a hyphen; with a hyphen the labels would no longer equal
        // the buttons' text.
        return labels(
            {"Generate", "Copy", "Lowercase (a–z)", "Uppercase (A–Z)", "Numbers (0–9)", "Symbols (!@#…)"});
    case Tool::markdown:
        return labels({"Open file", "Sample", "Clear", "Keep raw HTML", "Copy HTML"});
    case Tool::lorem:
        // The quotation marks are curly and belong to the label.
        return labels({"Paragraphs", "Sentences", "Words", "Start with “Lorem ipsum”", "Generate", "Copy"});
    case Tool::jsonEscape:
        return labels({"Escape", "Unescape", "Open file", "Sample", "Clear", "Copy"});
    case Tool::jsonToXlsx:
        return labels({"Open file", "Sample", "Clear", "Allow comments", "Download CSV", "Download XLSX"});
    case Tool::hash:
        return labels({"Hash a file…", "Hex key", "Open file", "Sample", "Clear", "Copy"});
    case Tool::base64:
        return labels({"Encode", "Decode", "URL-safe alphabet", "Open file", "Sample", "Clear", "Copy"});
    case Tool::url:
        return labels({"Encode", "Decode", "Component", "Full URL", "Open file", "Sample", "Clear", "Copy"});
    case Tool::jwt:
        return labels({"Open file", "Sample", "Clear", "Copy"});
    case Tool::charInspector:
        // A single "&" is right here even if the control's text has "&&", since plainLabel()
        // reduces the pair to one before comparing.
        return labels({"Check a file’s encoding…", "All", "Non-ASCII", "Hidden & unusual", "Open file",
                       "Sample", "Clear"});
    case Tool::sql:
        // The same label may appear under several tools, as "2 spaces" does here and in the JSON
        // formatter, but within one tool it must appear once to keep the ids unique.
        return labels({"Uppercase keywords", "2 spaces", "4 spaces", "Open file", "Sample", "Clear", "Copy"});
    case Tool::imageConverter:
        return labels({"Choose Image…", "Save…", "Clear"});
    case Tool::base64ToImage:
        return labels({"Open file", "Sample", "Clear", "Save…"});
    case Tool::imageToBase64:
        return labels({"Include data URI prefix", "Choose Image…", "Copy"});
    case Tool::qr:
        return labels({"Open file", "Sample", "Clear", "Save PNG…"});
    case Tool::textCompare:
        return labels({"Side by side", "Inline", "Ignore whitespace", "Ignore case", "Ignore line endings",
                       "Open file", "Sample", "Clear"});
    case Tool::jsonYaml:
        return labels(
            {"JSON → YAML", "YAML → JSON", "Array as documents", "Open file", "Sample", "Clear", "Copy"});
    case Tool::xml:
        return labels(
            {"Format", "Minify", "Validate", "Keep comments", "Open file", "Sample", "Clear", "Copy"});
    case Tool::caseConverter:
        return labels({"Open file", "Sample", "Clear"});
    case Tool::numberBase:
        return labels({"Group digits", "Open file", "Sample", "Clear"});
    case Tool::htmlEntities:
        return labels(
            {"Encode", "Decode", "Encode all non-ASCII characters", "Open file", "Sample", "Clear", "Copy"});
    case Tool::gzip:
        return labels({"Compress", "Decompress", "Choose a file", "Open file", "Sample", "Clear", "Copy"});
    }
    // Reached only for a value that is none of the cases above; such a tool simply has no known
    // actions.
    return {};
}

} // namespace dexaro::palette
