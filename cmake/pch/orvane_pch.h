// The headers most of our translation units include, precompiled once per
// target (see orvane_precompile in cmake/OrvaneTargets.cmake). Each group is
// taken only where the target links what it belongs to: Qt's QT_<MODULE>_LIB
// definitions, Boost.JSON's and GoogleTest's definitions and QCoro's include
// folder say so. A source still includes what it uses itself; the clang check builds
// without these and fails on what a file forgot.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#if defined(QT_GUI_LIB)
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#endif

#if defined(QT_QML_LIB)
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>
#endif

#if defined(QT_QUICK_LIB)
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#endif

#if defined(QT_TESTLIB_LIB)
#include <QSignalSpy>
#include <QTest>
#endif

#if __has_include(<qcoro/qcorotask.h>)
#include <qcoro/qcorotask.h>
#endif

#if defined(GTEST_HAS_PTHREAD)
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#endif

#if defined(BOOST_JSON_NO_LIB) || defined(BOOST_JSON_DYN_LINK)
#include <boost/json.hpp>
#endif
