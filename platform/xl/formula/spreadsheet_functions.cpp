// The functions spreadsheet programs have, whether or not the host's evaluator has them: a formula
// calling one the host lacks has a value the host cannot tell, which is no #NAME? as a misspelt
// name gives.
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xl/formula/formula.h"
#include "platform/xl/formula/formula_lexer.h"
#include "platform/xl/formula/formula_value.h"

namespace xl {
namespace {

// The functions files write without a prefix: those of the file format's first version and a few
// of the next. Later ones are written with one ("_xlfn.XLOOKUP", "_xlfn._xlws.SORT"), add-in
// functions with "_xll.".
constexpr std::string_view kFunctions[] = {
    "ABS", "ACCRINT", "ACCRINTM", "ACOS", "ACOSH", "ADDRESS", "AMORDEGRC", "AMORLINC", "AND", "AREAS", "ASC",
    "ASIN", "ASINH", "ATAN", "ATAN2", "ATANH", "AVEDEV", "AVERAGE", "AVERAGEA", "AVERAGEIF", "AVERAGEIFS",
    "BAHTTEXT", "BESSELI", "BESSELJ", "BESSELK", "BESSELY", "BETADIST", "BETAINV", "BIN2DEC", "BIN2HEX",
    "BIN2OCT", "BINOMDIST", "CALL", "CEILING", "CELL", "CHAR", "CHIDIST", "CHIINV", "CHITEST", "CHOOSE",
    "CLEAN", "CODE", "COLUMN", "COLUMNS", "COMBIN", "COMPLEX", "CONCATENATE", "CONFIDENCE", "CONVERT",
    "CORREL", "COS", "COSH", "COUNT", "COUNTA", "COUNTBLANK", "COUNTIF", "COUNTIFS", "COUPDAYBS", "COUPDAYS",
    "COUPDAYSNC", "COUPNCD", "COUPNUM", "COUPPCD", "COVAR", "CRITBINOM", "CUBEKPIMEMBER", "CUBEMEMBER",
    "CUBEMEMBERPROPERTY", "CUBERANKEDMEMBER", "CUBESET", "CUBESETCOUNT", "CUBEVALUE", "CUMIPMT", "CUMPRINC",
    "DATE", "DATEDIF", "DATEVALUE", "DAVERAGE", "DAY", "DAYS360", "DB", "DBCS", "DCOUNT", "DCOUNTA", "DDB",
    "DEC2BIN", "DEC2HEX", "DEC2OCT", "DEGREES", "DELTA", "DEVSQ", "DGET", "DISC", "DMAX", "DMIN", "DOLLAR",
    "DOLLARDE", "DOLLARFR", "DPRODUCT", "DSTDEV", "DSTDEVP", "DSUM", "DURATION", "DVAR", "DVARP",
    "ECMA.CEILING", "EDATE", "EFFECT", "EOMONTH", "ERF", "ERFC", "ERROR.TYPE", "EUROCONVERT", "EVEN", "EXACT",
    "EXP", "EXPONDIST", "FACT", "FACTDOUBLE", "FALSE", "FDIST", "FIND", "FINDB", "FINV", "FISHER",
    "FISHERINV", "FIXED", "FLOOR", "FORECAST", "FREQUENCY", "FTEST", "FV", "FVSCHEDULE", "GAMMADIST",
    "GAMMAINV", "GAMMALN", "GCD", "GEOMEAN", "GESTEP", "GETPIVOTDATA", "GROWTH", "HARMEAN", "HEX2BIN",
    "HEX2DEC", "HEX2OCT", "HLOOKUP", "HOUR", "HYPERLINK", "HYPGEOMDIST", "IF", "IFERROR", "IMABS",
    "IMAGINARY", "IMARGUMENT", "IMCONJUGATE", "IMCOS", "IMDIV", "IMEXP", "IMLN", "IMLOG10", "IMLOG2",
    "IMPOWER", "IMPRODUCT", "IMREAL", "IMSIN", "IMSQRT", "IMSUB", "IMSUM", "INDEX", "INDIRECT", "INFO", "INT",
    "INTERCEPT", "INTRATE", "IPMT", "IRR", "ISBLANK", "ISERR", "ISERROR", "ISEVEN", "ISLOGICAL", "ISNA",
    "ISNONTEXT", "ISNUMBER", "ISO.CEILING", "ISODD", "ISPMT", "ISREF", "ISTEXT", "JIS", "KURT", "LARGE",
    "LCM", "LEFT", "LEFTB", "LEN", "LENB", "LINEST", "LN", "LOG", "LOG10", "LOGEST", "LOGINV", "LOGNORMDIST",
    "LOOKUP", "LOWER", "MATCH", "MAX", "MAXA", "MDETERM", "MDURATION", "MEDIAN", "MID", "MIDB", "MIN", "MINA",
    "MINUTE", "MINVERSE", "MIRR", "MMULT", "MOD", "MODE", "MONTH", "MROUND", "MULTINOMIAL", "N", "NA",
    "NEGBINOMDIST", "NETWORKDAYS", "NETWORKDAYS.INTL", "NOMINAL", "NORMDIST", "NORMINV", "NORMSDIST",
    "NORMSINV", "NOT", "NOW", "NPER", "NPV", "OCT2BIN", "OCT2DEC", "OCT2HEX", "ODD", "ODDFPRICE", "ODDFYIELD",
    "ODDLPRICE", "ODDLYIELD", "OFFSET", "OR", "PEARSON", "PERCENTILE", "PERCENTRANK", "PERMUT", "PHONETIC",
    "PI", "PMT", "POISSON", "POWER", "PPMT", "PRICE", "PRICEDISC", "PRICEMAT", "PROB", "PRODUCT", "PROPER",
    "PV", "QUARTILE", "QUOTIENT", "RADIANS", "RAND", "RANDBETWEEN", "RANK", "RATE", "RECEIVED", "REGISTER.ID",
    "REPLACE", "REPLACEB", "REPT", "RIGHT", "RIGHTB", "ROMAN", "ROUND", "ROUNDDOWN", "ROUNDUP", "ROW", "ROWS",
    "RSQ", "RTD", "SEARCH", "SEARCHB", "SECOND", "SERIESSUM", "SIGN", "SIN", "SINH", "SKEW", "SLN", "SLOPE",
    "SMALL", "SQL.REQUEST", "SQRT", "SQRTPI", "STANDARDIZE", "STDEV", "STDEVA", "STDEVP", "STDEVPA", "STEYX",
    "SUBSTITUTE", "SUBTOTAL", "SUM", "SUMIF", "SUMIFS", "SUMPRODUCT", "SUMSQ", "SUMX2MY2", "SUMX2PY2",
    "SUMXMY2", "SYD", "T", "TAN", "TANH", "TBILLEQ", "TBILLPRICE", "TBILLYIELD", "TDIST", "TEXT", "TIME",
    "TIMEVALUE", "TINV", "TODAY", "TRANSPOSE", "TREND", "TRIM", "TRIMMEAN", "TRUE", "TRUNC", "TTEST", "TYPE",
    "UPPER", "USDOLLAR", "VALUE", "VAR", "VARA", "VARP", "VARPA", "VDB", "VLOOKUP", "WEEKDAY", "WEEKNUM",
    "WEIBULL", "WORKDAY", "WORKDAY.INTL", "XIRR", "XNPV", "YEAR", "YEARFRAC", "YIELD", "YIELDDISC",
    "YIELDMAT", "ZTEST"};

static_assert(std::is_sorted(std::begin(kFunctions), std::end(kFunctions)), "kept in order for the search");

// The later functions: files write each with the prefix "_xlfn.", and SORT and FILTER, whose names
// commands of macro sheets have, with "_xlfn._xlws.".
constexpr std::string_view kPrefix = "_xlfn.", kWorksheetPrefix = "_xlfn._xlws.";
struct LaterFunction {
  std::string_view name, prefix;
};
constexpr LaterFunction kLaterFunctions[] = {
    {"ACOT", kPrefix}, {"ACOTH", kPrefix}, {"AGGREGATE", kPrefix}, {"ANCHORARRAY", kPrefix}, {"ARABIC", kPrefix},
    {"ARRAYTOTEXT", kPrefix}, {"BASE", kPrefix}, {"BETA.DIST", kPrefix}, {"BETA.INV", kPrefix},
    {"BINOM.DIST", kPrefix}, {"BINOM.DIST.RANGE", kPrefix}, {"BINOM.INV", kPrefix}, {"BITAND", kPrefix},
    {"BITLSHIFT", kPrefix}, {"BITOR", kPrefix}, {"BITRSHIFT", kPrefix}, {"BITXOR", kPrefix}, {"BYCOL", kPrefix},
    {"BYROW", kPrefix}, {"CEILING.MATH", kPrefix}, {"CEILING.PRECISE", kPrefix}, {"CHISQ.DIST", kPrefix},
    {"CHISQ.DIST.RT", kPrefix}, {"CHISQ.INV", kPrefix}, {"CHISQ.INV.RT", kPrefix}, {"CHISQ.TEST", kPrefix},
    {"CHOOSECOLS", kPrefix}, {"CHOOSEROWS", kPrefix}, {"COMBINA", kPrefix}, {"CONCAT", kPrefix},
    {"CONFIDENCE.NORM", kPrefix}, {"CONFIDENCE.T", kPrefix}, {"COT", kPrefix}, {"COTH", kPrefix},
    {"COVARIANCE.P", kPrefix}, {"COVARIANCE.S", kPrefix}, {"CSC", kPrefix}, {"CSCH", kPrefix}, {"DAYS", kPrefix},
    {"DECIMAL", kPrefix}, {"DROP", kPrefix}, {"ENCODEURL", kPrefix}, {"ERF.PRECISE", kPrefix},
    {"ERFC.PRECISE", kPrefix}, {"EXPAND", kPrefix}, {"EXPON.DIST", kPrefix}, {"F.DIST", kPrefix},
    {"F.DIST.RT", kPrefix}, {"F.INV", kPrefix}, {"F.INV.RT", kPrefix}, {"F.TEST", kPrefix}, {"FIELDVALUE", kPrefix},
    {"FILTER", kWorksheetPrefix}, {"FILTERXML", kPrefix}, {"FLOOR.MATH", kPrefix}, {"FLOOR.PRECISE", kPrefix},
    {"FORECAST.ETS", kPrefix}, {"FORECAST.ETS.CONFINT", kPrefix}, {"FORECAST.ETS.SEASONALITY", kPrefix},
    {"FORECAST.ETS.STAT", kPrefix}, {"FORECAST.LINEAR", kPrefix}, {"FORMULATEXT", kPrefix}, {"GAMMA", kPrefix},
    {"GAMMA.DIST", kPrefix}, {"GAMMA.INV", kPrefix}, {"GAMMALN.PRECISE", kPrefix}, {"GAUSS", kPrefix},
    {"GROUPBY", kPrefix}, {"HSTACK", kPrefix}, {"HYPGEOM.DIST", kPrefix}, {"IFNA", kPrefix}, {"IFS", kPrefix},
    {"IMAGE", kPrefix}, {"IMCOSH", kPrefix}, {"IMCOT", kPrefix}, {"IMCSC", kPrefix}, {"IMCSCH", kPrefix},
    {"IMSEC", kPrefix}, {"IMSECH", kPrefix}, {"IMSINH", kPrefix}, {"IMTAN", kPrefix}, {"ISFORMULA", kPrefix},
    {"ISOMITTED", kPrefix}, {"ISOWEEKNUM", kPrefix}, {"LAMBDA", kPrefix}, {"LET", kPrefix}, {"LOGNORM.DIST", kPrefix},
    {"LOGNORM.INV", kPrefix}, {"MAKEARRAY", kPrefix}, {"MAP", kPrefix}, {"MAXIFS", kPrefix}, {"MINIFS", kPrefix},
    {"MODE.MULT", kPrefix}, {"MODE.SNGL", kPrefix}, {"MUNIT", kPrefix}, {"NEGBINOM.DIST", kPrefix},
    {"NORM.DIST", kPrefix}, {"NORM.INV", kPrefix}, {"NORM.S.DIST", kPrefix}, {"NORM.S.INV", kPrefix},
    {"NUMBERVALUE", kPrefix}, {"PDURATION", kPrefix}, {"PERCENTILE.EXC", kPrefix}, {"PERCENTILE.INC", kPrefix},
    {"PERCENTOF", kPrefix}, {"PERCENTRANK.EXC", kPrefix}, {"PERCENTRANK.INC", kPrefix}, {"PERMUTATIONA", kPrefix},
    {"PHI", kPrefix}, {"PIVOTBY", kPrefix}, {"POISSON.DIST", kPrefix}, {"QUARTILE.EXC", kPrefix},
    {"QUARTILE.INC", kPrefix}, {"RANDARRAY", kPrefix}, {"RANK.AVG", kPrefix}, {"RANK.EQ", kPrefix},
    {"REDUCE", kPrefix}, {"REGEXEXTRACT", kPrefix}, {"REGEXREPLACE", kPrefix}, {"REGEXTEST", kPrefix},
    {"RRI", kPrefix}, {"SCAN", kPrefix}, {"SEC", kPrefix}, {"SECH", kPrefix}, {"SEQUENCE", kPrefix},
    {"SHEET", kPrefix}, {"SHEETS", kPrefix}, {"SINGLE", kPrefix}, {"SKEW.P", kPrefix}, {"SORT", kWorksheetPrefix},
    {"SORTBY", kPrefix}, {"STDEV.P", kPrefix}, {"STDEV.S", kPrefix}, {"STOCKHISTORY", kPrefix}, {"SWITCH", kPrefix},
    {"T.DIST", kPrefix}, {"T.DIST.2T", kPrefix}, {"T.DIST.RT", kPrefix}, {"T.INV", kPrefix}, {"T.INV.2T", kPrefix},
    {"T.TEST", kPrefix}, {"TAKE", kPrefix}, {"TEXTAFTER", kPrefix}, {"TEXTBEFORE", kPrefix}, {"TEXTJOIN", kPrefix},
    {"TEXTSPLIT", kPrefix}, {"TOCOL", kPrefix}, {"TOROW", kPrefix}, {"TRIMRANGE", kPrefix}, {"UNICHAR", kPrefix},
    {"UNICODE", kPrefix}, {"UNIQUE", kPrefix}, {"VALUETOTEXT", kPrefix}, {"VAR.P", kPrefix}, {"VAR.S", kPrefix},
    {"VSTACK", kPrefix}, {"WEBSERVICE", kPrefix}, {"WEIBULL.DIST", kPrefix}, {"WRAPCOLS", kPrefix},
    {"WRAPROWS", kPrefix}, {"XLOOKUP", kPrefix}, {"XMATCH", kPrefix}, {"XOR", kPrefix}, {"Z.TEST", kPrefix}};

static_assert(std::is_sorted(std::begin(kLaterFunctions), std::end(kLaterFunctions),
                             [](const LaterFunction& a, const LaterFunction& b) { return a.name < b.name; }),
              "kept in order for the search");

const LaterFunction* FindLater(std::string_view name) {
  const auto* it = std::lower_bound(std::begin(kLaterFunctions), std::end(kLaterFunctions), name,
                                    [](const LaterFunction& f, std::string_view n) { return f.name < n; });
  return it != std::end(kLaterFunctions) && it->name == name ? it : nullptr;
}

}  // namespace

bool IsSpreadsheetFunction(std::string_view name) {
  for (std::string_view prefix : {"_XLFN.", "_XLWS.", "_XLL."})
    if (name.size() > prefix.size() && name.starts_with(prefix)) return true;
  return std::binary_search(std::begin(kFunctions), std::end(kFunctions), name) || FindLater(name) != nullptr;
}

std::vector<std::string_view> SpreadsheetFunctionNames() {
  return {std::begin(kFunctions), std::end(kFunctions)};
}

std::vector<std::string_view> LaterFunctionNames() {
  std::vector<std::string_view> names;
  for (const LaterFunction& f : kLaterFunctions) names.push_back(f.name);
  return names;
}

std::string_view FilePrefix(std::string_view name) {
  const LaterFunction* f = FindLater(name);
  return f ? f->prefix : std::string_view();
}

bool HostEvaluates(std::string_view formula) {
  if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
  std::vector<formula::Token> tokens;
  std::string error;
  if (!formula::Tokenize(formula, tokens, error)) return true;  // the host's #NAME? is the value
  for (const formula::Token& t : tokens)
    if (t.kind == formula::TokenKind::Function && !formula::HostHasFunction(t.text) && IsSpreadsheetFunction(t.text))
      return false;
  return true;
}

}  // namespace xl
