# Reports list the matching tasks as a table of their columns, with a count line.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ orv next
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data
! No matches.
[exit 1]
$ printf '%s\n' '[description:"buy milk" entry:"1781438400" status:"pending" tags:"shop" uuid:"00000000-0000-4000-8000-000000000001"]' '[description:"fix bike" due:"1781611200" entry:"1781352000" project:"home" status:"pending" uuid:"00000000-0000-4000-8000-000000000002"]' '[description:"paint fence" entry:"1781265600" project:"home" status:"pending" uuid:"00000000-0000-4000-8000-000000000003"]' '[description:"call bank" entry:"1781179200" priority:"H" status:"pending" uuid:"00000000-0000-4000-8000-000000000004"]' > data/pending.data
$ echo 'verbose=header,label,blank,affected,footnote' >> orvrc
# orv alone runs the default report, shown in square brackets.
$ orv
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data
! [orv next]

ID Age P Project Tag  Due Description Urg
-- --- - ------- ---- --- ----------- ----
 2 2d    home          1d fix bike    9.35
 4 4d  H                  call bank   6.02
 3 3d    home             paint fence 1.02
 1 1d            shop     buy milk    0.81

4 tasks
$ orv next
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data

ID Age P Project Tag  Due Description Urg
-- --- - ------- ---- --- ----------- ----
 2 2d    home          1d fix bike    9.35
 4 4d  H                  call bank   6.02
 3 3d    home             paint fence 1.02
 1 1d            shop     buy milk    0.81

4 tasks
# The user's limit stands after the report's limit:page and wins.
$ orv next limit:2
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data

ID Age P Project Due Description Urg
-- --- - ------- --- ----------- ----
 2 2d    home     1d fix bike    9.35
 4 4d  H             call bank   6.02

4 tasks, 2 shown
$ orv list limit:1
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data

ID Age Project Due        Description Urg
-- --- ------- ---------- ----------- ----
 2 2d  home    2026-06-16 fix bike    9.35

4 tasks, 1 shown
$ orv list +shop
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data

ID Age Tags Description Urg
-- --- ---- ----------- ----
 1 1d  shop buy milk    0.81

1 task
$ orv list +nothing
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data
! No matches.
[exit 1]
# A break field puts a blank line between groups of different projects.
$ orv minimal
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data

ID Project Tags Description
-- ------- ---- -----------
 1          [1] buy milk
 4              call bank

 2 home         fix bike
 3 home         paint fence

4 tasks
$ orv all rc.report.all.labels=ID,St
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data
! Configuration override rc.report.all.labels:ID,St
! There are different numbers of columns and labels for report 'all'.
[exit 2]
# A page: the height less two header lines, a blank line, the footnote of the override, the
# count line and one reserved line leave four: the headers and two rows. The count line names
# the truncation only when the budget is below the number of tasks.
$ orv ls limit:page rc.defaultheight=10
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data
! Configuration override rc.defaultheight:10

ID Project Tags Description
-- ------- ---- -----------
 1         shop buy milk
 4              call bank

4 tasks
# Too short a page still shows one row rather than everything or nothing.
$ orv ls limit:page rc.defaultheight=6
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data
! Configuration override rc.defaultheight:6

ID Project Tags Description
-- ------- ---- -----------
 1         shop buy milk

4 tasks, truncated to 1 lines
$ orv ls limit:page rc.defaultheight=2
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data
! Configuration override rc.defaultheight:2

ID Project Tags Description
-- ------- ---- -----------
 1         shop buy milk

4 tasks, truncated to 1 lines
# Sorted "none": rows in the order the uuids were typed; tasks named otherwise get none.
$ printf '%s\n' 'report.x.columns=id,description' 'report.x.labels=' 'report.x.sort=none' >> orvrc
$ orv 00000000-0000-4000-8000-000000000003 00000000-0000-4000-8000-000000000001 x
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data

ID Description
-- -----------
 3 paint fence
 1 buy milk

2 tasks
# Without rows every column is empty and left out; the count still covers the selection.
$ orv 3 1 x
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data


2 tasks
# Without the token blank there are no blank lines; without footnote (which affected brings
# along) no "No matches." is shown.
$ echo 'verbose=label,affected' >> orvrc
$ orv minimal project:home
ID Project Description
-- ------- -----------
 2 home    fix bike
 3 home    paint fence
2 tasks
$ orv minimal project:nowhere rc.verbose=label
[exit 1]
# A legacy column is replaced, with a footnote, and the report goes on.
$ echo 'verbose=footnote' >> orvrc
$ orv ls rc.report.ls.columns=id,priority.,description rc.report.ls.labels= +shop
 1 buy milk
! Configuration override rc.report.ls.columns:id,priority.,description
! Configuration override rc.report.ls.labels:
! Legacy attribute found.  Please change 'priority.' to 'priority'.
