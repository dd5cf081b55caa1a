# How the test programs become ctest entries, and what happens when a test needs something from
# outside the project (a program, an X server, files) that this machine lacks.

# VK_TEST_REQUIRE_ALL=1 in the environment (scripts/test, which installs all of it) makes
# anything missing an error, here at configure time and in the tests themselves at run time;
# otherwise the tests that need it are skipped and say what is missing.
set(VK_TEST_REQUIRE_ALL "$ENV{VK_TEST_REQUIRE_ALL}")

# vk_missing_for_test(NAME WHAT): the ctest entry NAME is reported skipped because WHAT is
# missing; under VK_TEST_REQUIRE_ALL=1 the configuration stops instead.
function(vk_missing_for_test name what)
  if(VK_TEST_REQUIRE_ALL)
    message(FATAL_ERROR "${name} needs ${what}, which is missing (VK_TEST_REQUIRE_ALL=1)")
  endif()
  message(STATUS "${name} will be skipped: ${what} is missing")
  add_test(NAME ${name} COMMAND sh -c "echo '${name} skipped: ${what} is missing'; exit 77")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

# vk_add_gtest(TARGET [SHARDS n] [TIMEOUT seconds] [COST seconds]): one ctest entry for the
# whole test program, or one per shard of it (GoogleTest's own sharding) where it is long enough
# to keep one core busy while the other runs everything else. The program starts once for all
# its cases; on a failure ctest shows its output, where each failed case is named, and a crash
# or a hang is after the last "[ RUN      ]" line. TIMEOUT is for the whole entry. COST, about
# what an entry takes, starts the long ones first in a tree that ctest has not timed yet.
function(vk_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SHARDS;TIMEOUT;COST" "")
  if(NOT arg_SHARDS)
    set(arg_SHARDS 1)
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  if(NOT arg_COST)
    set(arg_COST 0)
  endif()
  if(arg_SHARDS EQUAL 1)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES TIMEOUT ${arg_TIMEOUT} COST ${arg_COST})
    return()
  endif()
  math(EXPR last "${arg_SHARDS} - 1")
  foreach(index RANGE ${last})
    set(name ${target}.shard${index})
    add_test(NAME ${name} COMMAND ${target})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT} COST ${arg_COST}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${arg_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()
