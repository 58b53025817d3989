# mold links the ~250 test programs in a fraction of ld's time; the build falls back to the
# default linker where mold is missing.
option(BRISVANE_MOLD "Link with mold when it is installed" ON)
if(BRISVANE_MOLD)
  find_program(BRISVANE_MOLD_PROGRAM mold)
  if(BRISVANE_MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
  endif()
endif()
