# Randomized settings files through a silent install and an uninstall. FUZZ_CASES and
# FUZZ_SEED in the environment choose a longer run or replay one.
setup_test(robust_settings robust/SettingsFuzzTest.cpp)
setup_test(robust_names robust/NamesRoundTripTest.cpp)
