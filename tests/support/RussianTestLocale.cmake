# Read by ctest before it runs any test: the tests check the programs' own Russian texts, so they
# run under the C locale whatever the developer's language is. ctest's own environment is what
# every test and every program a test starts inherits.
unset(ENV{LANGUAGE})
unset(ENV{LC_MESSAGES})
set(ENV{LC_ALL} "C.UTF-8")
