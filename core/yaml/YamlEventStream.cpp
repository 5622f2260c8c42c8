/*
 * Runs libfyaml's parser over a text and hands out its events one at a time. The constructor sets
 * up a diagnostics object, then a parser that reports to it, then the input; teardown goes the
 * other way. Fetching an event releases the one before it, and a parse error becomes an exception
 * built from the first collected diagnostic. Token text and positions are returned as copies, so
 * they outlive the event.
 */
#include "core/yaml/YamlEventStream.h"

#include "core/errors/ToolException.h"

#include <libfyaml.h>

namespace dexaro {
namespace {

void discardOutput(fy_diag *, void *, const char *, size_t) {}

} // namespace

QString YamlPosition::text() const
{
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

YamlEventStream::YamlEventStream(const QString &yaml)
    : m_utf8(yaml.toUtf8())
{
    fy_diag_cfg diagConfig;
    fy_diag_cfg_default(&diagConfig);
    diagConfig.fp = nullptr;
    diagConfig.output_fn = discardOutput;
    diagConfig.colorize = false;
    m_diag = fy_diag_create(&diagConfig);
    if (!m_diag)
        throw ToolException(QStringLiteral("The YAML reader could not be started."));
    // fail() reads its message and position from the collected errors; without this it could only
    // give the general message.
    fy_diag_set_collect_errors(m_diag, true);

    fy_parse_cfg config{};
    config.search_path = "";
    config.flags = fy_parse_cfg_flags(FYPCF_QUIET | FYPCF_DEFAULT_VERSION_1_2);
    config.diag = m_diag;
    m_parser = fy_parser_create(&config);
    // The parser reads the bytes in place, which is why the UTF-8 copy is a member. A constructor
    // that throws gets no destructor call, so the failure branch frees both objects itself.
    if (!m_parser || fy_parser_set_string(m_parser, m_utf8.constData(), size_t(m_utf8.size())) != 0) {
        if (m_parser)
            fy_parser_destroy(m_parser);
        fy_diag_destroy(m_diag);
        throw ToolException(QStringLiteral("The YAML reader could not be started."));
    }
}

YamlEventStream::~YamlEventStream()
{
    // The event is handed back to its parser, and the parser goes before the diagnostics object it
    // reports to.
    if (m_event)
        fy_parser_event_free(m_parser, m_event);
    fy_parser_destroy(m_parser);
    fy_diag_destroy(m_diag);
}

fy_event *YamlEventStream::next()
{
    if (m_event) {
        fy_parser_event_free(m_parser, m_event);
        m_event = nullptr;
    }
    m_event = fy_parser_parse(m_parser);
    // A null event means either the end of the stream or an error; only the stream error flag
    // tells them apart.
    if (!m_event && fy_parser_get_stream_error(m_parser))
        fail();
    return m_event;
}

void YamlEventStream::fail()
{
    void *iterator = nullptr;
    if (const fy_diag_error *error = fy_diag_errors_iterate(m_diag, &iterator)) {
        QString message = QString::fromUtf8(error->msg).trimmed();
        if (!message.isEmpty())
            message[0] = message[0].toUpper();
        throw ToolException(message + QStringLiteral(" at ") +
                            YamlPosition{qMax(1, error->line), qMax(1, error->column)}.text());
    }
    throw ToolException(QStringLiteral("The text is not valid YAML."));
}

QString YamlEventStream::text(fy_token *token)
{
    size_t length = 0;
    // The text comes with a length and need not end in a zero, so the length must be passed on.
    const char *data = fy_token_get_text(token, &length);
    return data ? QString::fromUtf8(data, qsizetype(length)) : QString();
}

YamlPosition YamlEventStream::position(fy_token *token)
{
    const fy_mark *mark = token ? fy_token_start_mark(token) : nullptr;
    if (!mark)
        return {};
    return {mark->line + 1, mark->column + 1};
}

} // namespace dexaro
