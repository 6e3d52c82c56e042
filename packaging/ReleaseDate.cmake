# Read by cpack before it packs: the packages' files carry the release's date (from the
# changelog when CMake configured), unless SOURCE_DATE_EPOCH gives another.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_QP_RELEASE_DATE})
endif()
