// included by error_in_include.rc
#define GOOD 1
#define BAD "open
