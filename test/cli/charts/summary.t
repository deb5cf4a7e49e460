# Project summary: pending tasks only in Home.Garden show Home by name and Garden indented.
$ printf 'confirmation=off\\nverbose=blank,footnote,label\\n' > orvrc && mkdir -p data
$ orv summary
No projects.
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
[exit 1]
$ printf '[description:"dig" entry:"1780660800" project:"Home.Garden" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]\n' > data/pending.data
$ orv summary

Project  Remaining Avg age Complete 0%                        100%
-------- --------- ------- -------- ------------------------------
Home
  Garden         1     10d       0%

2 projects
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
# Ten days open, two days to complete and one deleted: 12 days over 3 tasks is 4d, half complete.
$ printf '[description:"weed" end:"1779796800" entry:"1779624000" project:"Home.Garden" status:"completed" uuid:"00000000-0000-4000-8000-000000000002"]\n[description:"gone" end:"1781438400" entry:"1781438400" project:"Home.Garden" status:"deleted" uuid:"00000000-0000-4000-8000-000000000003"]\n[description:"old" end:"1781438400" entry:"1781438400" project:"Work" status:"deleted" uuid:"00000000-0000-4000-8000-000000000004"]\n[description:"loose" end:"1781438400" entry:"1781265600" status:"completed" uuid:"00000000-0000-4000-8000-000000000005"]\n' > data/completed.data
$ orv summary

Project  Remaining Avg age Complete 0%                        100%
-------- --------- ------- -------- ------------------------------
Home
  Garden         1      4d      50% ===============

2 projects
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv rc.summary.all.projects=yes summary

Project  Remaining Avg age Complete 0%                        100%
-------- --------- ------- -------- ------------------------------
(none)           0      2d     100% ==============================
Home
  Garden         1      4d      50% ===============
Work             0               0%

4 projects
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.summary.all.projects:yes
$ orv rc._forcecolor=on rc.summary.all.projects=yes summary | cat -v

^[[4mProject ^[[0m ^[[4mRemaining^[[0m ^[[4mAvg age^[[0m ^[[4mComplete^[[0m ^[[4m0%                        100%^[[0m
(none)           0      2d     100% ^[[38;5;0m^[[48;5;77m                              ^[[0m^[[38;5;7m^[[48;5;0m^[[0m
Home
  Garden         1      4d      50% ^[[38;5;0m^[[48;5;77m               ^[[0m^[[38;5;7m^[[48;5;0m               ^[[0m
Work             0               0% ^[[38;5;0m^[[48;5;77m^[[0m^[[38;5;7m^[[48;5;0m                              ^[[0m

4 projects
! [38;5;3mORVRC override: {{.*}}/orvrc[0m
! [38;5;3mORVDATA override: {{.*}}/data[0m
! [38;5;3mConfiguration override rc._forcecolor:on[0m
! [38;5;3mConfiguration override rc.summary.all.projects:yes[0m
$ orv project:Work summary
No projects.
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
[exit 1]
$ orv rc.color.summary.background=nonesuch summary
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.color.summary.background:nonesuch
! The color 'nonesuch' is not recognized.
[exit 2]
