// The baseline for the wizard's start-up time: a Qt Widgets program that shows one empty window
// of the wizard's size and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Minimal window"));
  window.setFixedSize(575, 406);
  window.show();
  return QApplication::exec();
}
