#pragma once
// Field descriptions for JSON records. C++ has no reflection, so a record lists its members once, in
// declaration order, in a member template that both JSON forms (JsonSerializer and JsonUtility) walk:
//
//     struct RecordTimeSpan {
//         std::string key;
//         std::string NextDateTimeStr;
//         DateTime NextDateTime() const;
//         template <class V>
//         void VisitFields(V& v) {
//             v("key", key);
//             v("NextDateTimeStr", NextDateTimeStr);
//             v.ReadOnly("NextDateTime", NextDateTime());  // written by JsonSerializer, never read
//         }
//     };
//
// or, for plain fields only, RB_JSON_FIELDS(key, NextDateTimeStr), which uses each field's own name.
// The JSON member names are the strings given, exactly. VisitFields must not change the record: the
// writers call it on records they were handed as const. Read-only values are computed on every visit,
// also when reading, so they should be cheap.

#include <string_view>

namespace engine {

namespace json_detail {

// Accepts any field: used only to ask whether a type describes its fields.
struct FieldProbe {
    template <class F>
    void operator()(std::string_view, F&) {}
    template <class F>
    void ReadOnly(std::string_view, const F&) {}
};

}  // namespace json_detail

/// A type that lists its JSON members through VisitFields.
template <class T>
concept JsonRecord = requires(T& record, json_detail::FieldProbe& probe) {
    record.VisitFields(probe);
};

}  // namespace engine

// One expansion per argument, up to a few hundred arguments, without a hand-written list of arities.
#define RB_JSON_PARENS_ ()
#define RB_JSON_EXPAND_(...) \
    RB_JSON_EXPAND4_(RB_JSON_EXPAND4_(RB_JSON_EXPAND4_(RB_JSON_EXPAND4_(__VA_ARGS__))))
#define RB_JSON_EXPAND4_(...) \
    RB_JSON_EXPAND3_(RB_JSON_EXPAND3_(RB_JSON_EXPAND3_(RB_JSON_EXPAND3_(__VA_ARGS__))))
#define RB_JSON_EXPAND3_(...) \
    RB_JSON_EXPAND2_(RB_JSON_EXPAND2_(RB_JSON_EXPAND2_(RB_JSON_EXPAND2_(__VA_ARGS__))))
#define RB_JSON_EXPAND2_(...) \
    RB_JSON_EXPAND1_(RB_JSON_EXPAND1_(RB_JSON_EXPAND1_(RB_JSON_EXPAND1_(__VA_ARGS__))))
#define RB_JSON_EXPAND1_(...) __VA_ARGS__
#define RB_JSON_FOR_EACH_(macro, ...) __VA_OPT__(RB_JSON_EXPAND_(RB_JSON_FOR_EACH_STEP_(macro, __VA_ARGS__)))
#define RB_JSON_FOR_EACH_STEP_(macro, first, ...) \
    macro(first) __VA_OPT__(RB_JSON_FOR_EACH_AGAIN_ RB_JSON_PARENS_(macro, __VA_ARGS__))
#define RB_JSON_FOR_EACH_AGAIN_() RB_JSON_FOR_EACH_STEP_
#define RB_JSON_VISIT_FIELD_(field) rbJsonVisitor(#field, field);

/// Declares VisitFields for the listed fields, each under its own name, in the order given.
#define RB_JSON_FIELDS(...)                                  \
    template <class RbJsonVisitor>                           \
    void VisitFields(RbJsonVisitor& rbJsonVisitor) {         \
        RB_JSON_FOR_EACH_(RB_JSON_VISIT_FIELD_, __VA_ARGS__) \
    }
