# Report tables over awkward tasks: descriptions and annotations that wrap (one word wider than
# its column is cut with a hyphen), UTF-8 and wide characters, control characters made visible,
# dependencies, a task not yet entered, every date style, padding and margins, colour, and
# obfuscation, each at its own width.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo verbose=label >> orvrc
$ echo 'report.styles.columns=id,uuid.short,status.short,start.active,entry.age,depends.count,priority,project.indented,tags.count,due.julian,due.epoch,due.iso,description.oneline,urgency.integer' >> orvrc
$ echo 'report.styles.filter=status:pending' >> orvrc
$ echo 'report.styles.sort=entry+' >> orvrc
$ printf '%s\n' '{"uuid":"00000000-0000-4000-8000-000000000001","description":"buy milk","project":"Home","tags":["shop"],"priority":"H","status":"pending","entry":"20260601T120000Z","due":"20260616T120000Z"}' '{"uuid":"00000000-0000-4000-8000-000000000002","description":"review the report and call Bob about the garden door tomorrow morning","project":"Home.Garden","tags":["next","errand","home"],"status":"pending","entry":"20260501T120000Z","due":"20260614T120000Z","scheduled":"20260615T080000Z","until":"20260715T120000Z","start":"20260615T110000Z","annotations":[{"entry":"20260610T090000Z","description":"bring the keys"},{"entry":"20260611T090000Z","description":"a note with supercalifragilisticexpialidociouslylongword inside"}]}' '{"uuid":"00000000-0000-4000-8000-000000000003","description":"\u00e9t\u00e9 \u4e2d\u6587\u5b57 characters \u4e2d\u6587 and caf\u00e9 au lait","project":"\u00dcber.\u4e2d\u6587","tags":["\u65e5\u672c","caf\u00e9"],"priority":"L","status":"pending","entry":"20260401T120000Z"}' '{"uuid":"00000000-0000-4000-8000-000000000004","description":"Evil \u001b]0;owned\u0007 and \u001b[2J here\tafter a tab","project":"P\u001b[2J","tags":["x\u0001y"],"status":"pending","entry":"20260301T120000Z"}' '{"uuid":"00000000-0000-4000-8000-000000000005","description":"averyveryverylongwordthatcannotfitanywhere at all","status":"pending","entry":"20260615T130000Z","wait":"20260620T120000Z"}' '{"uuid":"00000000-0000-4000-8000-000000000006","description":"depends on the first two","status":"pending","entry":"20260201T120000Z","depends":"00000000-0000-4000-8000-000000000001,00000000-0000-4000-8000-000000000002"}' | orv rc.verbose=nothing import > /dev/null
$ orv rc.defaultwidth=40 list
ID Active Age D P Project     Tags   Sch Due        Until Description Urg
-- ------ --- - - ----------- ------ --- ---------- ----- ----------- -----
 2 1h     6w      Home.Garden errand  4h 2026-06-14    4w review the   44.4
                              home                        report and
                              next                        call Bob
                                                          about the
                                                          garden door
                                                          tomorrow
                                                          morning [2]
 1        2w    H Home        shop       2026-06-16       buy milk     24.2
 6        4mo D                                           depends on  -4.27
                                                          the first
                                                          two
 4        3mo     P�[2J       x�y                         Evil         2.38
                                                          �]0;owned�
                                                          and �[2J
                                                          here�after
                                                          a tab
 3        10w   L Über.中文   café                        été 中文字   4.11
                              日本                        characters
                                                          中文 and
                                                          café au
                                                          lait
! The report has a minimum width of 75 and does not fit in the available width of 40.
$ orv rc.defaultwidth=80 list
ID Active Age D P Project     Tags      Sch Due        Until Description   Urg
-- ------ --- - - ----------- --------- --- ---------- ----- ------------- -----
 2 1h     6w      Home.Garden errand     4h 2026-06-14    4w review the     44.4
                              home next                      report and
                                                             call Bob
                                                             about the
                                                             garden door
                                                             tomorrow
                                                             morning [2]
 1        2w    H Home        shop          2026-06-16       buy milk       24.2
 6        4mo D                                              depends on    -4.27
                                                             the first two
 4        3mo     P�[2J       x�y                            Evil           2.38
                                                             �]0;owned�
                                                             and �[2J
                                                             here�after a
                                                             tab
 3        10w   L Über.中文   café 日本                      été 中文字     4.11
                                                             characters
                                                             中文 and café
                                                             au lait
$ orv rc.defaultwidth=60 next
ID Active Age Deps P Project     Tag    S  Due Until Description  Urg
-- ------ --- ---- - ----------- ------ -- --- ----- ------------ -----
 2 1h     6w         Home.Garden errand 4h        4w review the    44.4
                                 home                report and
                                 next                call Bob
                                                     about the
                                                     garden door
                                                     tomorrow
                                                     morning
                                                       2026-06-10
                                                     bring the
                                                     keys
                                                       2026-06-11
                                                     a note with
                                                     supercalifr-
                                                     agilisticex-
                                                     pialidociou-
                                                     slylongword
                                                     inside
 1        2w       H Home        shop       1d       buy milk      24.2
 3        10w      L Über.中文   café                été 中文字    4.11
! The report has a minimum width of 71 and does not fit in the available width of 60.
$ orv rc.defaultwidth=100 long
ID A Created    Deps P Project     Tags          Sched      Due        Until      Description
-- - ---------- ---- - ----------- ------------- ---------- ---------- ---------- ------------------
 1   2026-06-01      H Home        shop                     2026-06-16            buy milk
 2 * 2026-05-01        Home.Garden errand home   2026-06-15 2026-06-14 2026-07-15 review the report
                                   next                                           and call Bob about
                                                                                  the garden door
                                                                                  tomorrow morning
                                                                                    2026-06-10 bring
                                                                                  the keys
                                                                                    2026-06-11 a
                                                                                  note with
                                                                                  supercalifragilis-
                                                                                  ticexpialidocious-
                                                                                  lylongword inside
 3   2026-04-01      L Über.中文   café 日本                                      été 中文字
                                                                                  characters 中文
                                                                                  and café au lait
 4   2026-03-01        P�[2J       x�y                                            Evil �]0;owned�
                                                                                  and �[2J
                                                                                  here�after a tab
 6   2026-02-01 1 2                                                               depends on the
                                                                                  first two
$ orv rc.defaultwidth=120 ls
ID A D Project     Tags             S  Due Description
-- - - ----------- ---------------- -- --- -------------------------------------------------------------------------
 2 *   Home.Garden errand home next 4h  1d review the report and call Bob about the garden door tomorrow morning [2]
 4     P�[2J       x�y                     Evil �]0;owned� and �[2J here�after a tab
 1     Home        shop                    buy milk
 6   D                                     depends on the first two
 3     Über.中文   café 日本               été 中文字 characters 中文 and café au lait
$ orv rc.defaultwidth=50 minimal
ID Project     Tags Description
-- ----------- ---- ------------------------------------------
 5                  averyveryverylongwordthatcannotfitanywhere
                    at all
 6                  depends on the first two

 1 Home         [1] buy milk

 2 Home.Garden  [3] review the report and call Bob about the
                    garden door tomorrow morning [2]

 4 P�[2J        [1] Evil �]0;owned� and �[2J here�after a tab

 3 Über.中文    [2] été 中文字 characters 中文 and café au
                    lait
! The report has a minimum width of 62 and does not fit in the available width of 50.
$ orv rc.defaultwidth=80 newest
ID Active Created    Age D P Project     Tags   Wait Sch Due        Description
-- ------ ---------- --- - - ----------- ------ ---- --- ---------- ------------------------------------------
 5        2026-06-15                              5d                averyveryverylongwordthatcannotfitanywhere
                                                                    at all
 1        2026-06-01 2w    H Home        shop            2026-06-16 buy milk
 2 1h     2026-05-01 6w      Home.Garden errand       4h 2026-06-14 review the report and call Bob about the
                                         home                       garden door tomorrow morning
                                         next                         2026-06-10 bring the keys
                                                                      2026-06-11 a note with
                                                                    supercalifragilisticexpialidociouslylongw-
                                                                    ord inside
 3        2026-04-01 10w   L Über.中文   café                       été 中文字 characters 中文 and café au
                                         日本                       lait
 4        2026-03-01 3mo     P�[2J       x�y                        Evil �]0;owned� and �[2J here�after a tab
 6        2026-02-01 4mo D                                          depends on the first two
! The report has a minimum width of 110 and does not fit in the available width of 80.
$ orv rc.defaultwidth=80 blocked
ID Deps Age Description
-- ---- --- ------------------------
 6 1 2  4mo depends on the first two
$ orv rc.defaultwidth=120 waiting
ID Wait       Remaining Description
-- ---------- --------- -------------------------------------------------
 5 2026-06-20        5d averyveryverylongwordthatcannotfitanywhere at all
$ orv rc.defaultwidth=200 styles
ID UUID     St A Age Dep Priority Project  Tag Due           Due        Due              Description                                                                                             Urgency
-- -------- -- - --- --- -------- -------- --- ------------- ---------- ---------------- ------------------------------------------------------------------------------------------------------- -------
 6 00000000 P    4mo [2]                                                                 depends on the first two                                                                                     -4
 4 00000000 P    3mo              P�[2J    [1]                                           Evil �]0;owned� and �[2J here�after a tab                                                                     2
 3 00000000 P    10w     L          中文   [2]                                           été 中文字 characters 中文 and café au lait                                                                   4
 2 00000000 P  * 6w                 Garden [3]       2461206 1781438400 20260614T120000Z review the report and call Bob about the garden door tomorrow morning 2026-06-10 bring the keys              44
                                                                                         2026-06-11 a note with supercalifragilisticexpialidociouslylongword inside
 1 00000000 P    2w      H        Home     [1]       2461208 1781611200 20260616T120000Z buy milk                                                                                                     24
$ orv rc.defaultwidth=70 rc.hyphenate=off rc.row.padding=1 rc.column.padding=2 rc.indent.report=2 list
   ID  Active  Age  D  P  Project      Tags    Sch  Due         Until  Description  Urg
   --  ------  ---  -  -  -----------  ------  ---  ----------  -----  -----------  -----
    2  1h      6w         Home.Garden  errand   4h  2026-06-14     4w  review the    44.4
                                       home                            report and
                                       next                            call Bob
                                                                       about the
                                                                       garden door
                                                                       tomorrow
                                                                       morning [2]
    1          2w      H  Home         shop         2026-06-16         buy milk      24.2
    6          4mo  D                                                  depends on   -4.27
                                                                       the first
                                                                       two
    4          3mo        P�[2J        x�y                             Evil          2.38
                                                                       �]0;owned�
                                                                       and �[2J
                                                                       here�after
                                                                       a tab
    3          10w     L  Über.中文    café                            été 中文字    4.11
                                       日本                            characters
                                                                       中文 and
                                                                       café au
                                                                       lait
! The report has a minimum width of 90 and does not fit in the available width of 70.
$ orv rc.defaultwidth=80 rc._forcecolor=on rc.color.alternate=on\ blue rc.color.tag.shop=red list | cat -v
^[[4mID^[[0m ^[[4mActive^[[0m ^[[4mAge^[[0m ^[[4mD^[[0m ^[[4mP^[[0m ^[[4mProject    ^[[0m ^[[4mTags     ^[[0m ^[[4mSch^[[0m ^[[4mDue       ^[[0m ^[[4mUntil^[[0m ^[[4mDescription  ^[[0m ^[[4mUrg  ^[[0m
^[[38;5;231m^[[48;5;166m 2^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m1h    ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m6w ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166mHome.Garden^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166merrand   ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m 4h^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m2026-06-14^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m   4w^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166mreview the   ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m 44.4^[[0m
^[[38;5;231m^[[48;5;166m  ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m      ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m   ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m           ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166mhome next^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m   ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m          ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m     ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166mreport and   ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m     ^[[0m
^[[38;5;231m^[[48;5;166m  ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m      ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m   ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m           ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m         ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m   ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m          ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m     ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166mcall Bob     ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m     ^[[0m
^[[38;5;231m^[[48;5;166m  ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m      ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m   ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m           ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m         ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m   ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m          ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m     ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166mabout the    ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m     ^[[0m
^[[38;5;231m^[[48;5;166m  ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m      ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m   ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m           ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m         ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m   ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m          ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m     ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166mgarden door  ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m     ^[[0m
^[[38;5;231m^[[48;5;166m  ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m      ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m   ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m           ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m         ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m   ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m          ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m     ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166mtomorrow     ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m     ^[[0m
^[[38;5;231m^[[48;5;166m  ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m      ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m   ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m           ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m         ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m   ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m          ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m     ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166mmorning [2]  ^[[0m^[[38;5;231m^[[48;5;166m ^[[0m^[[38;5;231m^[[48;5;166m     ^[[0m
^[[38;5;1m^[[48;5;15m 1^[[0m^[[38;5;1m^[[48;5;15m ^[[0m^[[38;5;1m^[[48;5;15m      ^[[0m^[[38;5;1m^[[48;5;15m ^[[0m^[[38;5;1m^[[48;5;15m2w ^[[0m^[[38;5;1m^[[48;5;15m ^[[0m^[[38;5;1m^[[48;5;15m ^[[0m^[[38;5;1m^[[48;5;15m ^[[0m^[[38;5;1m^[[48;5;15mH^[[0m^[[38;5;1m^[[48;5;15m ^[[0m^[[38;5;1m^[[48;5;15mHome       ^[[0m^[[38;5;1m^[[48;5;15m ^[[0m^[[38;5;1m^[[48;5;15mshop     ^[[0m^[[38;5;1m^[[48;5;15m ^[[0m^[[38;5;1m^[[48;5;15m   ^[[0m^[[38;5;1m^[[48;5;15m ^[[0m^[[38;5;1m^[[48;5;15m2026-06-16^[[0m^[[38;5;1m^[[48;5;15m ^[[0m^[[38;5;1m^[[48;5;15m     ^[[0m^[[38;5;1m^[[48;5;15m ^[[0m^[[38;5;1m^[[48;5;15mbuy milk     ^[[0m^[[38;5;1m^[[48;5;15m ^[[0m^[[38;5;1m^[[48;5;15m 24.2^[[0m
^[[38;5;7m^[[48;5;8m 6^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m      ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m4mo^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8mD^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m           ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m         ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m   ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m          ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m     ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8mdepends on   ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m-4.27^[[0m
^[[38;5;7m^[[48;5;8m  ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m      ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m   ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m           ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m         ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m   ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m          ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m     ^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8mthe first two^[[0m^[[38;5;7m^[[48;5;8m ^[[0m^[[38;5;7m^[[48;5;8m     ^[[0m
^[[38;5;35m^[[48;5;4m 4^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m      ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m3mo^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4mPM-oM-?M-=[2J      ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4mxM-oM-?M-=y      ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m   ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m          ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m     ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4mEvil         ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m 2.38^[[0m
^[[38;5;35m^[[48;5;4m  ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m      ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m   ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m           ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m         ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m   ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m          ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m     ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4mM-oM-?M-=]0;ownedM-oM-?M-=   ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m     ^[[0m
^[[38;5;35m^[[48;5;4m  ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m      ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m   ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m           ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m         ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m   ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m          ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m     ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4mand M-oM-?M-=[2J     ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m     ^[[0m
^[[38;5;35m^[[48;5;4m  ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m      ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m   ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m           ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m         ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m   ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m          ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m     ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4mhereM-oM-?M-=after a ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m     ^[[0m
^[[38;5;35m^[[48;5;4m  ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m      ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m   ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m           ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m         ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m   ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m          ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m     ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4mtab          ^[[0m^[[38;5;35m^[[48;5;4m ^[[0m^[[38;5;35m^[[48;5;4m     ^[[0m
^[[38;5;35m 3^[[0m^[[38;5;35m ^[[0m^[[38;5;35m      ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m10w^[[0m^[[38;5;35m ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m ^[[0m^[[38;5;35mL^[[0m^[[38;5;35m ^[[0m^[[38;5;35mM-CM-^\ber.M-dM-8M--M-fM-^VM-^G  ^[[0m^[[38;5;35m ^[[0m^[[38;5;35mcafM-CM-) M-fM-^WM-%M-fM-^\M-,^[[0m^[[38;5;35m ^[[0m^[[38;5;35m   ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m          ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m     ^[[0m^[[38;5;35m ^[[0m^[[38;5;35mM-CM-)tM-CM-) M-dM-8M--M-fM-^VM-^GM-eM--M-^W   ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m 4.11^[[0m
^[[38;5;35m  ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m      ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m   ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m           ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m         ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m   ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m          ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m     ^[[0m^[[38;5;35m ^[[0m^[[38;5;35mcharacters   ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m     ^[[0m
^[[38;5;35m  ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m      ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m   ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m           ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m         ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m   ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m          ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m     ^[[0m^[[38;5;35m ^[[0m^[[38;5;35mM-dM-8M--M-fM-^VM-^G and cafM-CM-)^[[0m^[[38;5;35m ^[[0m^[[38;5;35m     ^[[0m
^[[38;5;35m  ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m      ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m   ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m           ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m         ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m   ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m          ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m     ^[[0m^[[38;5;35m ^[[0m^[[38;5;35mau lait      ^[[0m^[[38;5;35m ^[[0m^[[38;5;35m     ^[[0m
$ orv rc.defaultwidth=80 rc.obfuscate=on list
ID Active Age D P Project     Tags      Sch Due        Until Description   Urg
-- ------ --- - - ----------- --------- --- ---------- ----- ------------- -----
 2 1h     6w      xxxxxxxxxxx xxxxxx     4h 2026-06-14    4w xxxxxx xxx     44.4
                              xxxx xxxx                      xxxxxx xxx
                                                             xxxx xxx
                                                             xxxxx xxx
                                                             xxxxxx xxxx
                                                             xxxxxxxx
                                                             xxxxxxx xxx
 1        2w    x xxxx        xxxx          2026-06-16       xxx xxxx       24.2
 6        4mo x                                              xxxxxxx xx    -4.27
                                                             xxx xxxxx xxx
 4        3mo     xxxxx       xxx                            xxxx           2.38
                                                             xxxxxxxxxx
                                                             xxx xxxx
                                                             xxxxxxxxxx x
                                                             xxx
 3        10w   x xxxxxxx   xxxx xx                      xxx xxx     4.11
                                                             xxxxxxxxxx
                                                             xx xxx xxxx
                                                             xx xxxx
