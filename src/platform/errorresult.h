// The result of every operation that can fail: a code (0 success, -1 bad input, out of
// range or cancelled, -2 invalid data, otherwise a system error number) and a text.
#pragma once

#include <QString>
#include <cstdint>

struct ErrorResult
{
    int32_t ErrorNumber = 0;
    QString ErrorText;

    static ErrorResult success() { return {}; }
    static ErrorResult failure(int32_t number, const QString &text) { return {number, text}; }
    static ErrorResult badInput(const QString &text) { return {-1, text}; }
    static ErrorResult invalidData(const QString &text) { return {-2, text}; }

    bool ok() const { return ErrorNumber == 0; }
    explicit operator bool() const { return ok(); }
};

// Error codes shared by every module.
namespace ErrorCode {
constexpr int32_t Success = 0;
constexpr int32_t BadInput = -1; // bad input, out of range or cancelled
constexpr int32_t InvalidData = -2;
} // namespace ErrorCode
