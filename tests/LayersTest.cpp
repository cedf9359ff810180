// The folders of src/ stand in layers: toolkit, core, then record, pick and words, the session,
// and the window with its dialogs (app, focus, progress). No folder includes from one that
// includes from it, and only the window layer opens a message box.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

using TGraph = std::map<QString, std::set<QString>>; // folder -> folders it includes from

// The folder of a file or an include path: its first part, "" for one at the top.
QString FolderOf(const QString &path)
{
    const int slash = path.indexOf('/');
    return slash < 0 ? QString() : path.left(slash);
}

// Every source file under root, by its path from root, with its text.
std::map<QString, QString> Sources(const QString &root)
{
    std::map<QString, QString> sources;
    QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            sources[QDir(root).relativeFilePath(path)] = QString::fromUtf8(file.readAll());
    }
    return sources;
}

TGraph FolderGraph(const std::map<QString, QString> &sources)
{
    static const QRegularExpression include(QStringLiteral("^#include \"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    TGraph graph;
    for (const auto &[path, text] : sources) {
        const QString from = FolderOf(path);
        graph[from];
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QString to = FolderOf(match.next().captured(1));
            if (to != from)
                graph[from].insert(to);
        }
    }
    return graph;
}

// A circle of folders, "a -> b -> a", or "" when there is none.
QString Circle(const TGraph &graph)
{
    std::map<QString, int> state; // 1 on the path, 2 done
    QStringList path;
    std::function<QString(const QString &)> visit = [&](const QString &folder) -> QString {
        state[folder] = 1;
        path << folder;
        const auto edges = graph.find(folder);
        if (edges != graph.end())
            for (const QString &next : edges->second) {
                if (state[next] == 1)
                    return (path.mid(path.indexOf(next)) << next).join(" -> ");
                if (state[next] == 0) {
                    const QString found = visit(next);
                    if (!found.isEmpty())
                        return found;
                }
            }
        path.removeLast();
        state[folder] = 2;
        return QString();
    };
    for (const auto &entry : graph)
        if (state[entry.first] == 0) {
            const QString found = visit(entry.first);
            if (!found.isEmpty())
                return found;
        }
    return QString();
}

// The files outside the window layer that open a message box.
QStringList BoxesBelowTheWindow(const std::map<QString, QString> &sources)
{
    static const QRegularExpression box(QStringLiteral("\\bMessageBox\\("));
    static const QStringList window = {"app", "focus", "progress", "toolkit"};
    QStringList found;
    for (const auto &[path, text] : sources)
        if (!window.contains(FolderOf(path)) && box.match(text).hasMatch())
            found << path;
    return found;
}

QString SourceRoot()
{
    return QDir(QStringLiteral(MORVAUNT_DATA_DIR "../src")).absolutePath();
}

} // namespace

TEST(Layers, TheCheckFindsACircleAndABoxBelowTheWindow)
{
    const std::map<QString, QString> sources = {
        {"core/A.h", "#include \"toolkit/T.h\"\n"},
        {"pick/P.cpp", "#include \"core/A.h\"\n#include \"words/W.h\"\n"},
        {"words/W.h", "#include \"pick/P.h\"\nvoid f() { MessageBox(\"x\"); }\n"},
        {"app/main.cpp", "#include \"words/W.h\"\nMessageBox(\"y\");\n"},
    };
    const std::string circle = Circle(FolderGraph(sources)).toStdString();
    EXPECT_TRUE(circle == "pick -> words -> pick" || circle == "words -> pick -> words") << circle;
    EXPECT_EQ(BoxesBelowTheWindow(sources).join(", ").toStdString(), "words/W.h");
    std::map<QString, QString> layered = sources;
    layered["words/W.h"] = "#include \"core/A.h\"\n";
    EXPECT_EQ(Circle(FolderGraph(layered)).toStdString(), "");
    EXPECT_TRUE(BoxesBelowTheWindow(layered).isEmpty());
}

TEST(Layers, NoFolderOfTheProgramIncludesInACircleAndOnlyTheWindowOpensBoxes)
{
    const std::map<QString, QString> sources = Sources(SourceRoot());
    ASSERT_GT(sources.size(), 50u) << SourceRoot().toStdString();
    EXPECT_EQ(Circle(FolderGraph(sources)).toStdString(), "");
    EXPECT_EQ(BoxesBelowTheWindow(sources).join(", ").toStdString(), "");
    // Every file stands in a folder of its layer.
    for (const auto &entry : sources)
        EXPECT_FALSE(FolderOf(entry.first).isEmpty()) << entry.first.toStdString();
}
