/* One named constant, IDC_KNOWN, with the value 5. */
#define IDC_KNOWN 5
