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

}  // namespace

bool IsSpreadsheetFunction(std::string_view name) {
  for (std::string_view prefix : {"_XLFN.", "_XLWS.", "_XLL."})
    if (name.size() > prefix.size() && name.starts_with(prefix)) return true;
  return std::binary_search(std::begin(kFunctions), std::end(kFunctions), name);
}

std::vector<std::string_view> SpreadsheetFunctionNames() {
  return {std::begin(kFunctions), std::end(kFunctions)};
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
