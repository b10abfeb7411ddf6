#ifndef CINFOOPTIONTABLE_H
#define CINFOOPTIONTABLE_H

#include "SurfaceInfoOptions.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <initializer_list>
#include <span>

// The options of brv_surfaceinfo as data: one row per option gives its
// names, value, help text and how its value is read, in the order --help
// lists them; one ordered table of rules says which options need others,
// which do not go together and when a value is checked, each with the error
// it gives. The command line, the list of options that take a value and the
// refusals all come from here; an option is one row and its rules.
class CInfoOptionTable
{
public:
    enum option_e {
        eOptionRadius,
        eOptionJson,
        eOptionPng,
        eOptionBy,
        eOptionWidth,
        eOptionBbox,
        eOptionGeojson,
        eOptionGeojsonSeq,
        eOptionPer,
        eOptionTrack,
        eOptionStep,
        eOptionLookup,
        eOptionTravel,
        eOptionGpsAccuracy,
        eOptionCsv,
        eOptionGpx,
        eOptionMap,
        eOptionTracks,
        eOptionRecursive,
        eOptionJobs,
        eOptionQuiet,
        eOptionCheck,
        // The latitude and longitude of a point, given as arguments.
        eOptionPoint,
        eOptionCount
    };

    // Options named in a row or a rule; iterated in the order of option_e.
    class optionSet_t
    {
    public:
        constexpr optionSet_t() = default;
        constexpr optionSet_t(std::initializer_list<option_e> options)
        {
            for (const option_e option : options)
                bits |= 1u << option;
        }
        void insert(option_e option) { bits |= 1u << option; }
        constexpr bool contains(option_e option) const { return bits & (1u << option); }
        constexpr bool meets(const optionSet_t& other) const { return bits & other.bits; }
        constexpr bool isEmpty() const { return bits == 0; }

    private:
        quint32 bits = 0;
    };

    // The texts each option was given with, in their order; empty for a
    // switch or an option not given. An option of one value takes the last.
    using values_t = std::array<QStringList, eOptionCount>;

    struct row_t
    {
        option_e option;
        const char* shortName; // null without one
        const char* longName;
        const char* valueName; // null for a switch; passed through the translation
        const char* help;
        // A file name or a switch is taken as given ...
        void (*store)(const QString& value, SurfaceInfo::options_t& options);
        // ... a number or a choice is parsed where its rule says.
        bool (*parse)(const QString& value, SurfaceInfo::options_t& options, QString& error);
        // Takes the arguments after it up to the next option as its values
        // too, as a list of files does.
        bool list = false;
    };

    enum rule_e {
        eRuleNeeds, // one of options given, none of others
        eRuleExcludes, // one of options and one of others given, none of unless
        eRuleFileName, // one of options given with an empty value
        eRuleValue, // the value of each of options given does not parse
        eRuleNotSame, // one of options names the file that the one of others names
        eRuleMatched, // one of options given, and the lookup read is not the matched one
    };

    struct rule_t
    {
        rule_e rule;
        optionSet_t options;
        optionSet_t others;
        optionSet_t unless;
        const char* message; // in the context CSurfaceInfo; eRuleNotSame puts the file name in
    };

    CInfoOptionTable() = delete;

    static std::span<const row_t> rows();

    // Every value given is stored in options, then the rules are tried in
    // their order: false with the error of the first one broken.
    static bool read(const optionSet_t& given, const values_t& values, SurfaceInfo::options_t& options, QString& error);

private:
    static bool broken(const rule_t& rule, const optionSet_t& given, const values_t& values, SurfaceInfo::options_t& options,
                       QString& error);
};

#endif // CINFOOPTIONTABLE_H
