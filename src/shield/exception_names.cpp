/*
 * Turns a numeric exception code into a fixed text for the fault log by a linear search over a
 * constant table. Neither the table nor the lookup allocates, so the search can run inside fault
 * handling.
 */
#include "shield/exception_names.h"

namespace korven::shield {
namespace {

struct ExceptionName {
    uint32_t code;
    // Points at a string literal, so the pointer exceptionText returns stays valid for the whole
    // run and is not the caller's to free.
    const char* text;
};

constexpr ExceptionName kExceptionNames[] = {
    {0x80000002u, "0x80000002 (DATATYPE_MISALIGNMENT)"},
    {0x80000003u, "0x80000003 (BREAKPOINT)"},
    {0x80000004u, "0x80000004 (SINGLE_STEP)"},
    {0xC0000005u, "0xC0000005 (EXCEPTION_ACCESS_VIOLATION)"},
    {0xC0000006u, "0xC0000006 (IN_PAGE_ERROR)"},
    {0xC000001Du, "0xC000001D (ILLEGAL_INSTRUCTION)"},
    {0xC0000025u, "0xC0000025 (NONCONTINUABLE_EXCEPTION)"},
    {0xC000008Cu, "0xC000008C (ARRAY_BOUNDS_EXCEEDED)"},
    {0xC000008Du, "0xC000008D (FLT_DENORMAL_OPERAND)"},
    {0xC000008Eu, "0xC000008E (FLT_DIVIDE_BY_ZERO)"},
    {0xC000008Fu, "0xC000008F (FLT_INEXACT_RESULT)"},
    {0xC0000090u, "0xC0000090 (FLT_INVALID_OPERATION)"},
    {0xC0000091u, "0xC0000091 (FLT_OVERFLOW)"},
    {0xC0000092u, "0xC0000092 (FLT_STACK_CHECK)"},
    {0xC0000093u, "0xC0000093 (FLT_UNDERFLOW)"},
    {0xC0000094u, "0xC0000094 (INT_DIVIDE_BY_ZERO)"},
    {0xC0000095u, "0xC0000095 (INT_OVERFLOW)"},
    {0xC0000096u, "0xC0000096 (PRIV_INSTRUCTION)"},
    {0xC00000FDu, "0xC00000FD (STACK_OVERFLOW)"},
    {0xE06D7363u, "0xE06D7363 (CPP_EXCEPTION)"},
};

}  // namespace

const char* exceptionText(uint32_t code) {
    for (const ExceptionName& name : kExceptionNames) {
        if (name.code == code) return name.text;
    }
    // A code without a row ends here, 0xC0000409 for example, so the result is never null and can
    // be written without a check.
    return "UNKNOWN_EXCEPTION";
}

}  // namespace korven::shield
