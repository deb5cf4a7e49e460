# Every source of the library, by layer. Listed, not globbed, so a new file is a reviewed change.
set(ORV_SOURCES
  src/foundation/clock.cpp
  src/foundation/FS.cpp
  src/foundation/JSON.cpp
  src/foundation/Nibbler.cpp
  src/foundation/RX.cpp
  src/foundation/text.cpp
  src/foundation/Timer.cpp
  src/foundation/utf8.cpp
  src/foundation/util.cpp
  src/foundation/wcwidth6.cpp

  src/expressions/Dates.cpp
  src/expressions/DOM.cpp
  src/expressions/Eval.cpp
  src/expressions/Filter.cpp
  src/expressions/ISO8601d.cpp
  src/expressions/ISO8601p.cpp
  src/expressions/Lexer.cpp
  src/expressions/LexerStatic.cpp
  src/expressions/Variant.cpp
  src/expressions/VariantArith.cpp
  src/expressions/VariantCompare.cpp

  src/tasks/Task.cpp
  src/tasks/TaskFormat.cpp
  src/tasks/TaskJSON.cpp
  src/tasks/TaskModify.cpp
  src/tasks/TaskPredicates.cpp
  src/tasks/TaskSubstitute.cpp
  src/tasks/TaskUrgency.cpp
  src/tasks/TaskValidate.cpp
  src/tasks/TDB2.cpp
  src/tasks/TDB2Undo.cpp
  src/tasks/TF2.cpp
  src/tasks/TF2Write.cpp
  src/tasks/dependency.cpp
  src/tasks/recur.cpp
  src/tasks/sort.cpp

  src/views/Color.cpp
  src/views/rules.cpp
  src/views/ViewTask.cpp
  src/views/ViewText.cpp
  src/views/columns/Column.cpp
  src/views/columns/ColDate.cpp
  src/views/columns/ColDescription.cpp
  src/views/columns/ColUDA.cpp
  src/views/columns/ColTags.cpp
  src/views/columns/ColDepends.cpp
  src/views/columns/ColString.cpp
  src/views/columns/ColProject.cpp
  src/views/columns/ColID.cpp
  src/views/columns/ColIMask.cpp
  src/views/columns/ColMask.cpp
  src/views/columns/ColParent.cpp
  src/views/columns/ColUUID.cpp
  src/views/columns/ColStatus.cpp
  src/views/columns/ColRecur.cpp
  src/views/columns/ColUrgency.cpp

  src/commands/CmdVersion.cpp
  src/commands/Command.cpp
  src/commands/feedback.cpp
  src/commands/registry.cpp

  src/app/CLI2.cpp
  src/app/CLI2Filter.cpp
  src/app/Config.cpp
  src/app/ConfigDefaults.cpp
  src/app/Context.cpp
  src/app/ContextRun.cpp
  src/app/Hooks.cpp
  src/app/legacy.cpp
)

# One GoogleTest program per unit.
set(ORV_UNIT_TESTS
  test/foundation/clock_test.cpp
  test/foundation/FS_test.cpp
  test/foundation/JSON_test.cpp
  test/foundation/Nibbler_test.cpp
  test/foundation/RX_test.cpp
  test/foundation/text_test.cpp
  test/foundation/Timer_test.cpp
  test/foundation/utf8_test.cpp
  test/foundation/util_test.cpp

  test/expressions/Dates_test.cpp
  test/expressions/DOM_test.cpp
  test/expressions/Eval_test.cpp
  test/expressions/Filter_test.cpp
  test/expressions/ISO8601d_test.cpp
  test/expressions/ISO8601p_test.cpp
  test/expressions/Lexer_test.cpp
  test/expressions/LexerStatic_test.cpp
  test/expressions/Variant_test.cpp

  test/tasks/Task_test.cpp
  test/tasks/TaskFormat_test.cpp
  test/tasks/TaskJSON_test.cpp
  test/tasks/TaskModify_test.cpp
  test/tasks/TaskPredicates_test.cpp
  test/tasks/TaskSubstitute_test.cpp
  test/tasks/TaskUrgency_test.cpp
  test/tasks/TaskValidate_test.cpp
  test/tasks/TDB2_test.cpp
  test/tasks/TDB2Undo_test.cpp
  test/tasks/TF2_test.cpp
  test/tasks/dependency_test.cpp
  test/tasks/recur_test.cpp
  test/tasks/sort_test.cpp

  test/views/Color_test.cpp
  test/views/rules_test.cpp
  test/views/ViewText_test.cpp
  test/views/columns/Column_test.cpp
  test/views/columns/ColDate_test.cpp
  test/views/columns/ColDescription_test.cpp
  test/views/columns/ColUDA_test.cpp

  test/commands/CmdVersion_test.cpp
  test/commands/Command_test.cpp
  test/commands/feedback_test.cpp
  test/commands/registry_test.cpp

  test/app/CLI2_test.cpp
  test/app/Config_test.cpp
  test/app/Context_test.cpp
  test/app/Hooks_test.cpp
  test/app/legacy_test.cpp
)
