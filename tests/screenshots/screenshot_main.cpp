/*
 * Opens one page in a window or writes a set of pages as PNG files, depending on the command line.
 * --show wins: with it, --out and --only have no effect. Otherwise the path of each picture goes
 * to stdout, or to stderr with its error.
 */
#include "screenshot_runner.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <iostream>

// orvane-screenshots [--out DIR] [--only NAME]   renders the page list as PNG
// orvane-screenshots --show NAME [--dark]        opens one page in a window
int main(int argc, char **argv)
{
    // Must come before any Qt Quick window exists, since the backend can't change later; software
    // rendering needs no GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder for the PNG files."), QStringLiteral("dir"),
                           QStringLiteral("build/screenshots"));
    QCommandLineOption only(QStringLiteral("only"), QStringLiteral("Only pages whose name contains this."),
                            QStringLiteral("name"));
    QCommandLineOption showPage(QStringLiteral("show"), QStringLiteral("Open one page in a window (e.g. kit-gallery)."),
                                QStringLiteral("name"));
    QCommandLineOption dark(QStringLiteral("dark"), QStringLiteral("Dark theme for --show."));
    parser.addOptions({out, only, showPage, dark});
    parser.process(app);

    if (parser.isSet(showPage))
        return orvane::screenshots::show(parser.value(showPage), {1280, 900}, parser.isSet(dark));

    const auto shots = orvane::screenshots::renderAll(parser.value(out), parser.value(only));
    int failed = 0;
    for (const auto &shot : shots) {
        if (shot.ok) {
            std::cout << shot.path.toStdString() << "\n";
        } else {
            ++failed;
            std::cerr << "failed: " << shot.path.toStdString() << " " << shot.error.toStdString() << "\n";
        }
    }
    // No shots at all counts as a failure too, so a mistyped --only doesn't pass for success.
    return failed == 0 && !shots.empty() ? 0 : 1;
}
