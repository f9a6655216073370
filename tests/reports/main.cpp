#include "TestMain.h"

#include <QGuiApplication>

// Report pages are drawn with fonts, which need a GUI application (the tests run on the offscreen platform).
QEL_TEST_MAIN(QGuiApplication)
