// The idle baseline: an empty Qt window of tapbars' size, doing nothing.
// bench/bench measures its CPU time and wakeups beside a stopped tapbars.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("empty"));
    window.resize(298, 621);
    window.show();
    return QApplication::exec();
}
