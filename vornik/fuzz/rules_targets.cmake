# The level set loader and the saved-game reading under libFuzzer (the `fuzz` preset).
add_executable(vornik_fuzz_level_set ${CMAKE_CURRENT_LIST_DIR}/level_set_fuzz.cpp)
target_link_libraries(vornik_fuzz_level_set PRIVATE vornik_rules)
target_compile_options(vornik_fuzz_level_set PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_options(vornik_fuzz_level_set PRIVATE -fsanitize=fuzzer,address,undefined)
vornik_warnings(vornik_fuzz_level_set)
# The code under test carries the fuzzer's coverage and the address checks too.
target_compile_options(vornik_rules PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
target_link_options(vornik_rules INTERFACE -fsanitize=address,undefined)
