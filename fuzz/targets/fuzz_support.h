#pragma once

// Shared set-up of the fuzz targets.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace orvane::fuzz {

// One application object (event loop, worker pool) for the whole run; the
// developer log is silenced so that the fuzzer's own output stays readable.
void initApplication();

// HOME is pointed at a private temporary folder for the whole run; returns it.
QString temporaryHome();

// Reports a broken property with the input's beginning and aborts, so that
// libFuzzer keeps the input as a crash.
[[noreturn]] void fail(const char *property, const QString &detail = {});

// Splits fuzz input into parts at 0xff bytes (at most `parts`; the last one
// takes the rest).
QList<QByteArray> split(const uint8_t *data, size_t size, int parts);

} // namespace orvane::fuzz
