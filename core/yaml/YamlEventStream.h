#pragma once

#include <QByteArray>
#include <QString>

struct fy_diag;
struct fy_event;
struct fy_parser;
struct fy_token;

namespace dexaro {

// A line and column counted from 1, as messages show them.
struct YamlPosition
{
    int line = 1;
    int column = 1;
    QString text() const;
};

// libfyaml's event parser over one UTF-8 text. Diagnostics are collected
// instead of printed, so a fault becomes a ToolException with its position.
class YamlEventStream
{
public:
    explicit YamlEventStream(const QString &yaml);
    ~YamlEventStream();
    YamlEventStream(const YamlEventStream &) = delete;
    YamlEventStream &operator=(const YamlEventStream &) = delete;

    // The next event, or nullptr at the end of the stream; valid until the
    // next call. Throws ToolException when the text is not valid YAML.
    fy_event *next();

    static QString text(fy_token *token);
    static YamlPosition position(fy_token *token);

private:
    [[noreturn]] void fail();

    QByteArray m_utf8;
    fy_diag *m_diag = nullptr;
    fy_parser *m_parser = nullptr;
    fy_event *m_event = nullptr;
};

} // namespace dexaro
