#include "app/CommandLine.h"

#include "core/Names.h"
#include "core/Scheme.h"
#include "core/SchemeCheck.h"
#include "app/StatsCommand.h"
#include "toolkit/Exceptions.h"
#include "toolkit/StringList.h"
#include "toolkit/Text.h"
#include "words/TextCommand.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {


// The options, each made once for the parser of one command line.
struct TOptions
{
    QCommandLineOption Codes{QStringLiteral("codes"),
                             QStringLiteral("列出 py.txt 的每个音节，一个制表符，和它在方案 NAME "
                                            "中的编码（没有两个键的编码则为空）。"),
                             QStringLiteral("NAME")};
    QCommandLineOption Check{QStringLiteral("check"),
                             QStringLiteral("检查方案 NAME：看不懂的行、没有两个键编码的音节、"
                                            "编码相同的音节、有部件却没有标签的键。"
                                            "每个音节都有编码时退出码为 0，否则为 1。"),
                             QStringLiteral("NAME")};
    QCommandLineOption Stats{QStringLiteral("stats"),
                             QStringLiteral("方案 NAME 的练习记录：py.txt 的每个音节一行，"
                                            "以制表符分隔：音节、回答次数、出错次数、"
                                            "每个音节的毫秒数中位数、把握度、"
                                            "按保存的选题方式出题的权重（最大为 1）。"),
                             QStringLiteral("NAME")};
    QCommandLineOption Text{QStringLiteral("text"),
                            QStringLiteral("把文章 FILE（UTF-8 或 GBK）切成词，每个词或单字一行，"
                                           "以制表符分隔：文字、拼音音节、在方案 NAME 中的编码；"
                                           "不是汉字的部分后两项为空。用法：--text FILE NAME。"),
                            QStringLiteral("FILE")};
    QCommandLineOption Words{QStringLiteral("words"),
                             QStringLiteral("“词语”练习所出的词，在方案 NAME 下，常用的在前，"
                                            "每个词一行，以制表符分隔：词、拼音音节、编码。"),
                             QStringLiteral("NAME")};
};

// The parser with the options added; help and version too.
std::unique_ptr<QCommandLineParser> MakeParser(const TOptions &options)
{
    auto parser = std::make_unique<QCommandLineParser>();
    // -reverse, one of Qt's own options, must not read as -r -e -v.
    parser->setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser->setApplicationDescription(
        QStringLiteral("看音节，按出它的两个键：练熟双拼方案的键位。不带选项时打开练习窗口。"
                       "NAME 是“双拼方案”文件夹中方案文件的名字，不带 .txt。"));
    parser->addHelpOption();
    parser->addVersionOption();
    parser->addOption(options.Codes);
    parser->addOption(options.Check);
    parser->addOption(options.Stats);
    parser->addOption(options.Text);
    parser->addOption(options.Words);
    return parser;
}

void WriteUtf8(std::ostream &stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    stream.write(bytes.constData(), bytes.size());
    stream.flush();
}

// Program text (GBK) as UTF-8 lines.
void WriteLines(std::ostream &stream, const TStringList &lines)
{
    QString text;
    for (int i = 0; i < lines.Count(); ++i)
        text += ToUnicode(lines[i]) + QLatin1Char('\n');
    WriteUtf8(stream, text);
}

// Qt's own options, which the window's application takes (each "-name" or "-name=value").
const char *const kToolkitOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "reverse", "session", "display", "geometry", "title", "name", "style",
    "stylesheet", "widgetcount", "qmljsdebugger", "fontengine", "dialogs", "visual", "ncols", "cmap",
    "im", "nograb", "dograb", "sync", "testability"};

// The options given that are neither the program's nor Qt's, each as it was written.
QStringList UnknownOptions(const QCommandLineParser &parser, const QStringList &arguments)
{
    QStringList unknown;
    for (const QString &name : parser.unknownOptionNames()) {
        if (std::any_of(std::begin(kToolkitOptions), std::end(kToolkitOptions),
                        [&name](const char *own) { return name == QLatin1String(own); }))
            continue;
        // Shown with the dashes the user typed, without a value given with "=".
        QString written = QStringLiteral("--") + name;
        for (const QString &argument : arguments) {
            const QString option = argument.section(QLatin1Char('='), 0, 0);
            QString bare = option;
            while (bare.startsWith(QLatin1Char('-')))
                bare.remove(0, 1);
            if (option.startsWith(QLatin1Char('-')) && bare == name) {
                written = option;
                break;
            }
        }
        unknown << written;
    }
    return unknown;
}

// The program's option that takes a NAME when it is the last argument, so without one; or empty.
QString OptionWithoutName(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return QString();
    for (const char *option : {"codes", "check", "stats"})
        for (const char *dashes : {"-", "--"})
            if (arguments.last() == QLatin1String(dashes) + QLatin1String(option))
                return arguments.last();
    return QString();
}

// The scheme's name as the menu would give it, in program text.
AnsiString SchemeName(const QString &value)
{
    return FromUnicode(value);
}

} // namespace

bool WantsCommandLine(const QStringList &arguments)
{
    const TOptions options;
    const std::unique_ptr<QCommandLineParser> parser = MakeParser(options);
    parser->parse(arguments);
    // Qt's own options go to the window; any other is answered here, without a window.
    return !parser->optionNames().isEmpty() || !UnknownOptions(*parser, arguments).isEmpty();
}

std::optional<int> RunCommandLine(const QStringList &arguments, std::ostream &out,
                                  std::ostream &err)
{
    const TOptions options;
    const std::unique_ptr<QCommandLineParser> parser = MakeParser(options);
    const bool parsed = parser->parse(arguments);
    if (!WantsCommandLine(arguments))
        return std::nullopt;
    const QStringList unknown = UnknownOptions(*parser, arguments);
    if (!unknown.isEmpty()) {
        WriteUtf8(err, QStringLiteral("未知的选项：") + unknown.join(QStringLiteral("、")) +
                           QStringLiteral("。\n\n") + parser->helpText());
        return 2;
    }
    if (!parsed) {
        const QString option = OptionWithoutName(arguments);
        WriteUtf8(err, (option.isEmpty() ? parser->errorText()
                                         : QStringLiteral("选项 ") + option +
                                               QStringLiteral(" 后面缺少方案名 NAME。")) +
                           QStringLiteral("\n\n") + parser->helpText());
        return 2;
    }
    // The parser offers --help-all too; the program has no options of Qt's to add to it.
    if (parser->isSet(QStringLiteral("help")) || parser->isSet(QStringLiteral("help-all"))) {
        WriteUtf8(out, parser->helpText());
        return 0;
    }
    if (parser->isSet(QStringLiteral("version"))) {
        WriteUtf8(out, QString::fromUtf8(kVersion) + QStringLiteral("\n"));
        return 0;
    }
    const bool codes = parser->isSet(options.Codes);
    const bool stats = parser->isSet(options.Stats);
    const bool text = parser->isSet(options.Text);
    const bool words = parser->isSet(options.Words);
    // An option given twice counts twice: the parser would quietly take the last value.
    qsizetype given = 0;
    for (const QCommandLineOption *option :
         {&options.Codes, &options.Check, &options.Stats, &options.Text, &options.Words})
        given += parser->values(*option).size();
    // --text FILE NAME takes the scheme's name after the file; no other option takes more.
    if (given != 1 ||
        parser->positionalArguments().size() != (text ? 1 : 0)) {
        WriteUtf8(err, QStringLiteral("只能给一个选项：--codes NAME、--check NAME、--stats NAME、"
                                      "--words NAME 或 --text FILE NAME。用 --help 查看用法。\n"));
        return 2;
    }
    if (text)
        return PrintTextWords(FromUnicode(parser->value(options.Text)),
                              SchemeName(parser->positionalArguments().first()), out, err);
    if (words)
        return PrintPracticeWords(SchemeName(parser->value(options.Words)), out, err);
    if (stats)
        return PrintStats(SchemeName(parser->value(options.Stats)), out, err);
    TStringList lines;
    try {
        if (codes) {
            const AnsiString name = SchemeName(parser->value(options.Codes));
            std::vector<int> skipped;
            SchemeCodes(name, lines, &skipped);
            WriteLines(out, lines);
            if (!skipped.empty())
                WriteUtf8(err, ToUnicode(Ansi("方案文件“") + SchemeFileName(name) + Ansi("”的") +
                                         LineNumbersText(skipped) +
                                         Ansi("无法使用，已跳过；--check 会说明原因。")) +
                                   QStringLiteral("\n"));
            return 0;
        }
        const bool complete = CheckScheme(SchemeName(parser->value(options.Check)), lines);
        WriteLines(out, lines);
        return complete ? 0 : 1;
    } catch (const Exception &e) {
        WriteUtf8(err, ToUnicode(e.Message()) + QStringLiteral("\n"));
        return 2;
    }
}
