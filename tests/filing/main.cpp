#include "TestMain.h"

#include <QGuiApplication>

// The filing draws the report's pages, which need a GUI application (the tests run on the offscreen platform).
QEL_TEST_MAIN(QGuiApplication)
