/*
 * Generates shell completion scripts from the command catalogue, one generator per shell behind a
 * single dispatcher. Each generator writes a fixed frame of shell code and fills it with the
 * tools, their actions and their options, so the finished script works without calling the program
 * again. The bash and zsh scripts find the tool and action by walking the typed words inside one
 * function, while the fish script is a flat list of rules, each with its own condition. Text from
 * the catalogue passes through quoted() unless it is known to consist of plain words.
 */
#include "host/cli/Completions.h"

namespace dexaro::cli {

namespace {

// Offered by bash and zsh in place of a tool name. The fish script spells out the same four
// options itself, with descriptions, so a new one has to be added in both places.
const QStringList globalOptions = {QStringLiteral("--help"), QStringLiteral("--version"),
                                   QStringLiteral("--man"), QStringLiteral("--completion")};

// Keeps the long names only: "-a", "--algorithm" gives just "--algorithm".
QStringList optionNames(const QList<OptionInfo> &options)
{
    QStringList names;
    for (const OptionInfo &option : options)
        for (const QString &name : option.names)
            if (name.startsWith(QStringLiteral("--")))
                names += name;
    return names;
}

QStringList actionNames(const CommandInfo &command)
{
    QStringList names;
    for (const ActionInfo &action : command.actions)
        names += action.name;
    return names;
}

// Inside single quotes of every shell here: ' becomes '\'' (fish: \').
QString quoted(QString text, bool fish = false)
{
    // Only fish treats a backslash inside single quotes as an escape, so only there is it doubled;
    // for the other shells this replaces it with itself. It has to come before the quote
    // replacement, which adds backslashes of its own. For it's the result is 'it'\''s', or 'it\'s'
    // for fish.
    text.replace(u'\\', fish ? QStringLiteral("\\\\") : QStringLiteral("\\"));
    text.replace(u'\'', fish ? QStringLiteral("\\'") : QStringLiteral("'\\''"));
    return u'\'' + text + u'\'';
}

// Writes one function with a case branch per tool. The branches only set the variables actions,
// action and options; the shared tail of the function then decides which of them to offer. Each
// arg call takes its values together, so a percent sign in an inserted text is not mistaken for a
// placeholder.
QString bash(const QList<CommandInfo> &catalog)
{
    QStringList tools;
    for (const CommandInfo &command : catalog)
        tools += command.name;
    QString script =
        QStringLiteral("# bash completion for dexaro-cli\n"
                       "_dexaro_cli()\n{\n"
                       "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
                       "    local tools=%1\n"
                       "    if [[ $COMP_CWORD -eq 1 ]]; then\n"
                       "        COMPREPLY=($(compgen -W \"$tools %2\" -- \"$cur\"))\n"
                       "        return\n"
                       "    fi\n"
                       "    if [[ $prev == --completion ]]; then\n"
                       "        COMPREPLY=($(compgen -W 'bash zsh fish' -- \"$cur\"))\n"
                       "        return\n"
                       "    fi\n"
                       "    local tool=\"${COMP_WORDS[1]}\" action='' actions='' options='' word\n"
                       "    case \"$tool\" in\n")
            .arg(quoted(tools.join(u' ')), globalOptions.join(u' '));
    for (const CommandInfo &command : catalog) {
        script += QStringLiteral("        %1)\n").arg(quoted(command.name));
        if (!command.actions.isEmpty()) {
            script += QStringLiteral("            actions=%1\n").arg(quoted(actionNames(command).join(u' ')));
            // The slice starts after the tool name and stops before the word being typed. With the
            // cursor on word 4 it covers words 2 and 3; on word 2 it is empty. The spaces around
            // both sides of the match make it compare whole words, so "code" does not match
            // "encode".
            script += QStringLiteral("            for word in \"${COMP_WORDS[@]:2:COMP_CWORD-2}\"; do\n"
                                     "                [[ \" $actions \" == *\" $word \"* ]] && action=$word\n"
                                     "            done\n"
                                     "            case \"$action\" in\n");
            for (const ActionInfo &action : command.actions)
                script += QStringLiteral("                %1) options=%2 ;;\n")
                              .arg(quoted(action.name), quoted(optionNames(action.options).join(u' ')));
            // Until an action has been typed, the options from the command's own help apply.
            script += QStringLiteral("                *) options=%1 ;;\n            esac\n")
                          .arg(quoted(optionNames(command.options).join(u' ')));
        } else {
            script += QStringLiteral("            options=%1\n")
                          .arg(quoted(optionNames(command.options).join(u' ')));
        }
        script += QStringLiteral("            ;;\n");
    }
    // The order of the tests matters: a leading dash asks for options even while an action is
    // still missing, and file names come last, for tools without actions or once the action is
    // known.
    script += QStringLiteral("    esac\n"
                             "    if [[ $cur == -* ]]; then\n"
                             "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
                             "    elif [[ -n $actions && -z $action ]]; then\n"
                             "        COMPREPLY=($(compgen -W \"$actions\" -- \"$cur\"))\n"
                             "    else\n"
                             "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
                             "    fi\n"
                             "}\n"
                             "complete -o filenames -F _dexaro_cli dexaro-cli\n");
    return script;
}

// zsh: "name:description" entries for _describe, colons in names escaped.
QString describeEntries(const QList<QPair<QString, QString>> &entries)
{
    QStringList lines;
    for (const auto &[name, description] : entries) {
        QString entry = name;
        // The list is split at the first unescaped colon, so a colon in the name would cut it
        // short. Those in the description can stay as they are.
        entry.replace(u':', QStringLiteral("\\:"));
        lines += QStringLiteral("        ") + quoted(entry + u':' + description);
    }
    return lines.join(u'\n');
}

QList<QPair<QString, QString>> optionEntries(const QList<OptionInfo> &options)
{
    QList<QPair<QString, QString>> entries;
    for (const OptionInfo &option : options)
        for (const QString &name : option.names)
            if (name.startsWith(QStringLiteral("--")))
                entries += {name, withoutFinalStop(option.description)};
    return entries;
}

// Has the same structure as bash(), but with descriptions beside the names. Words count from 1 in
// zsh, with the program itself as the first, so the tool is word 2 and its arguments start at word
// 3. The #compdef line has to stay first, since zsh reads it to learn which command the file
// completes.
QString zsh(const QList<CommandInfo> &catalog)
{
    QList<QPair<QString, QString>> tools;
    for (const CommandInfo &command : catalog)
        tools += {command.name, withoutFinalStop(command.summary)};
    QString script = QStringLiteral("#compdef dexaro-cli\n"
                                    "# zsh completion for dexaro-cli\n"
                                    "_dexaro_cli() {\n"
                                    "    local -a tools actions options\n"
                                    "    tools=(\n%1\n    )\n"
                                    "    if (( CURRENT == 2 )); then\n"
                                    "        _describe -t tools 'dexaro-cli tool' tools\n"
                                    "        compadd -- %2\n"
                                    "        return\n"
                                    "    fi\n"
                                    "    if [[ $words[CURRENT-1] == --completion ]]; then\n"
                                    "        compadd bash zsh fish\n"
                                    "        return\n"
                                    "    fi\n"
                                    "    local tool=$words[2] action='' word\n"
                                    "    case $tool in\n")
                         .arg(describeEntries(tools), globalOptions.join(u' '));
    for (const CommandInfo &command : catalog) {
        script += QStringLiteral("        %1)\n").arg(quoted(command.name));
        if (!command.actions.isEmpty()) {
            script += QStringLiteral("            actions=(%1)\n")
                          .arg(actionNames(command).join(u' ')); // plain words: [a-z0-9-]
            // The (Ie) subscript gives the position of an exact match or 0 when there is none, so
            // the arithmetic test is true only for a real action name.
            script += QStringLiteral("            for word in ${words[3,CURRENT-1]}; do\n"
                                     "                (( ${actions[(Ie)$word]} )) && action=$word\n"
                                     "            done\n"
                                     "            case $action in\n");
            for (const ActionInfo &action : command.actions)
                script += QStringLiteral("                %1) options=(\n%2\n                ) ;;\n")
                              .arg(quoted(action.name), describeEntries(optionEntries(action.options)));
            script +=
                QStringLiteral("                *) options=(\n%1\n                ) ;;\n            esac\n")
                    .arg(describeEntries(optionEntries(command.options)));
        } else {
            script += QStringLiteral("            options=(\n%1\n            )\n")
                          .arg(describeEntries(optionEntries(command.options)));
        }
        script += QStringLiteral("            ;;\n");
    }
    // The closing call is needed because zsh loads the file as the function's body on first use:
    // that run merely defines the real function, and without the call the first completion would
    // offer nothing.
    script += QStringLiteral("    esac\n"
                             "    if [[ $PREFIX == -* ]]; then\n"
                             "        _describe -t options 'option' options\n"
                             "    elif (( ${#actions} )) && [[ -z $action ]]; then\n"
                             "        _describe -t actions 'action' actions\n"
                             "    else\n"
                             "        _files\n"
                             "    fi\n"
                             "}\n"
                             "_dexaro_cli \"$@\"\n");
    return script;
}

// Writes helper functions first, then one complete rule per tool, action and option. The
// conditions are strings that fish evaluates at each completion; in them, commandline -opc lists
// the words before the cursor without the one being typed. A count of 1 therefore means that only
// the program name is there and a tool is expected.
QString fish(const QList<CommandInfo> &catalog)
{
    QString script =
        QStringLiteral("# fish completion for dexaro-cli\n"
                       "function __dexaro_cli_word --argument-names index\n"
                       "    set -l words (commandline -opc)\n"
                       "    test (count $words) -ge $index; and echo $words[$index]\n"
                       "end\n"
                       "function __dexaro_cli_tool_is --argument-names tool\n"
                       "    test (count (commandline -opc)) -ge 2; and test (__dexaro_cli_word 2) = $tool\n"
                       "end\n"
                       "function __dexaro_cli_action_is --argument-names tool action\n"
                       "    __dexaro_cli_tool_is $tool; and contains -- $action (commandline -opc)[3..-1]\n"
                       "end\n"
                       "function __dexaro_cli_no_action --argument-names tool\n"
                       "    __dexaro_cli_tool_is $tool; or return 1\n"
                       "    for action in $argv[2..-1]\n"
                       "        contains -- $action (commandline -opc)[3..-1]; and return 1\n"
                       "    end\n"
                       "    return 0\n"
                       "end\n"
                       "set -l first 'test (count (commandline -opc)) -eq 1'\n"
                       "complete -c dexaro-cli -n $first -l help -s h -d 'List the tools'\n"
                       "complete -c dexaro-cli -n $first -l version -d 'Print the version'\n"
                       "complete -c dexaro-cli -n $first -l man -d 'Print the manual page'\n"
                       "complete -c dexaro-cli -n $first -l completion -x -d 'Print a completion script'\n"
                       "complete -c dexaro-cli -n 'test (count (commandline -opc)) -eq 2; and test "
                       "(__dexaro_cli_word 2) = --completion' -f -a 'bash zsh fish'\n");
    for (const CommandInfo &command : catalog)
        script += QStringLiteral("complete -c dexaro-cli -n $first -f -a %1 -d %2\n")
                      .arg(quoted(command.name, true), quoted(withoutFinalStop(command.summary), true));
    // Unlike the other two shells, fish also gets the short names. An option "-a, --algorithm
    // <NAME>" becomes -s a -l algorithm -r, where -r tells fish that a value must follow.
    auto optionLines = [](const QString &condition, const QList<OptionInfo> &options) {
        QString lines;
        for (const OptionInfo &option : options) {
            QString line = QStringLiteral("complete -c dexaro-cli -n %1").arg(quoted(condition, true));
            for (const QString &name : option.names)
                line += name.startsWith(QStringLiteral("--")) ? QStringLiteral(" -l ") + name.mid(2)
                                                              : QStringLiteral(" -s ") + name.mid(1);
            if (!option.value.isEmpty())
                line += QStringLiteral(" -r");
            line += QStringLiteral(" -d ") + quoted(withoutFinalStop(option.description), true);
            lines += line + u'\n';
        }
        return lines;
    };
    for (const CommandInfo &command : catalog) {
        const QString tool = QStringLiteral("__dexaro_cli_tool_is ") + command.name;
        if (command.actions.isEmpty()) {
            script += optionLines(tool, command.options);
            continue;
        }
        // For base64 with the actions encode and decode this reads "__dexaro_cli_no_action base64
        // encode decode", which holds while the tool is base64 and neither word has been typed.
        const QString noAction =
            QStringLiteral("__dexaro_cli_no_action %1 %2").arg(command.name, actionNames(command).join(u' '));
        // File names are held back by -f while an action is still expected. After that these rules
        // no longer apply and fish offers files again.
        for (const ActionInfo &action : command.actions)
            script += QStringLiteral("complete -c dexaro-cli -n %1 -f -a %2\n")
                          .arg(quoted(noAction, true), quoted(action.name, true));
        script += optionLines(noAction, command.options);
        for (const ActionInfo &action : command.actions)
            script +=
                optionLines(QStringLiteral("__dexaro_cli_action_is %1 %2").arg(command.name, action.name),
                            action.options);
    }
    return script;
}

} // namespace

std::optional<QString> completionScript(const QString &shell, const QList<CommandInfo> &catalog)
{
    // Shell names are compared exactly, so "Bash" gives no script. An empty result means an
    // unknown shell, never an empty catalogue.
    if (shell == QLatin1String("bash"))
        return bash(catalog);
    if (shell == QLatin1String("zsh"))
        return zsh(catalog);
    if (shell == QLatin1String("fish"))
        return fish(catalog);
    return std::nullopt;
}

} // namespace dexaro::cli
