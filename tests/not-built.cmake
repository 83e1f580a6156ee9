# The one test there is when the tests could not be built: it fails, saying
# why, so that a test run never passes having run nothing.
message(FATAL_ERROR "The tests are not built: ${REASON}")
