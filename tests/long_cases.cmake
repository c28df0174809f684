# The COST of the GoogleTest cases that take three seconds or more, read by CTest once it has discovered the
# cases (each registration's names are in a list tovik_cases_<folder>_<n>, see tovik_discover_tests).
# CTest starts the costliest tests first, and a fresh build keeps no times of earlier runs
# (Testing/Temporary/CTestCostData.txt): without these, a long case started last ends well after the rest.
# Each entry is a regular expression over a case's name and the case's cost, about its seconds on a loaded
# machine; the first that matches gives the cost. The cases of a parameterised test are matched by their
# test's name, as their own names may hold the bytes of their parameter.
set(tovik_long_cases
    "^GameContentFixture\\.ASaveKilledAtRandomMomentsAlwaysLeavesALoadableSlot$" 19
    "^DemoGameTest\\.(PlaysFromTheSplashThroughTheMenu|TheButtonsClickAndTheGardenNight)" 15
    "^EveryCollection/RandomStartTableTest\\.NoStartDrawnOverManySeedsIsAlreadySolved/Snowdome" 14
    "^(DemoLocksPuzzlesTest\\.EveryGameSolvedThroughRealInput|DemoWorkbenchTest\\.EveryThingClicked)" 8
    "^SaveSlotSafetyFixture\\.ASlotThatDoesNotLoadIsKeptAside" 8
    "^MatchManyBoard/WrittenGemRestWalkTest\\." 8
    "^(Restarts/DemoRestartCaseTest\\.|DemoTilesPuzzlesTest\\.EveryGameSolvedThroughRealInput)" 7
    "^EveryPageBoard/PageBoard(Extremes|RestWalk)Test\\..*/puzzles_(title_LabyrinthHolder|match_beads|rotating_Rotat)" 5
    "^(Wins|Leaves|Crashes|Boards)/Demo" 4
    "^(BothMapForms/GuideGameTest\\.PlaysByClicks|ProfileEngineTest\\.DamagedProfileFiles|PlayerFiles/)" 4
    # The demo's other cases, which play it from a saved stage of the story: 2.4 s each on average.
    "^Demo" 3)

get_cmake_property(tovik_variables VARIABLES)
foreach(tovik_list IN LISTS tovik_variables)
  if(NOT tovik_list MATCHES "^tovik_cases_")
    continue()
  endif()
  foreach(tovik_case IN LISTS ${tovik_list})
    set(tovik_entries ${tovik_long_cases})
    while(tovik_entries)
      list(POP_FRONT tovik_entries tovik_pattern tovik_cost)
      if(tovik_case MATCHES "${tovik_pattern}")
        set_tests_properties("${tovik_case}" PROPERTIES COST ${tovik_cost})
        break()
      endif()
    endwhile()
  endforeach()
endforeach()
