# Burndown charts on tasks dated relative to the pinned clock (Monday 15 June 2026, noon).
$ printf 'confirmation=off\\nverbose=blank,footnote,label\\n' > orvrc && mkdir -p data
$ printf '[description:"p1" entry:"1780660800" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]\n[description:"p2" entry:"1781092800" start:"1781265600" status:"pending" uuid:"00000000-0000-4000-8000-000000000002"]\n[description:"p3" entry:"1778068800" status:"pending" uuid:"00000000-0000-4000-8000-000000000003"]\n' > data/pending.data
$ printf '[description:"c1" end:"1781352000" entry:"1780833600" status:"completed" uuid:"00000000-0000-4000-8000-000000000004"]\n[description:"c2" end:"1781438400" entry:"1779796800" start:"1781006400" status:"completed" uuid:"00000000-0000-4000-8000-000000000005"]\n[description:"c3" end:"1746964800" entry:"1738324800" status:"completed" uuid:"00000000-0000-4000-8000-000000000006"]\n[description:"d1" end:"1781179200" entry:"1780747200" status:"deleted" uuid:"00000000-0000-4000-8000-000000000007"]\n[description:"c4" end:"1781524800" entry:"1780488000" status:"completed" uuid:"00000000-0000-4000-8000-000000000008"]\n[description:"c5" end:"1781521200" entry:"1780920000" status:"completed" uuid:"00000000-0000-4000-8000-000000000009"]\n' > data/completed.data
$ orv burndown.daily
                               Daily Burndown ()
10 |
   |
   |                                               .
   |                                               .
   |                                         .  .  +  .  .  .  .  .
   |                                      .  X  +  X  +  +  .  .  .
   |                                      .  X  +  X  +  +  .  .  .    . Done
   |                                   .  X  X  X  X  X  +  +  .  .    + Started
 5 |                                .  X  X  X  X  X  X  X  +  +  .    X Pending
   |                                .  X  X  X  X  X  X  X  +  +  .
   |                          .  .  X  X  X  X  X  X  X  X  X  X  .
   |                          .  .  X  X  X  X  X  X  X  X  X  X  .
   |  .  .  .  .  .  .  .  .  X  X  X  X  X  X  X  X  X  X  X  X  +
   |  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X
   |  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X
   |  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X  X
 0 +-----------------------------------------------------------------
     26 27 28 29 30 31 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15
     May               Jun

     Add rate:         0.3/d      Estimated completion: 2026-06-18 (P3D)
     Done/Delete rate: 0.8/d
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv burndown.weekly
                               Weekly Burndown ()
10 |
   |
   |
   |
   |                                                           .  .
   |                                                           .  .
   |                                                           .  .    . Done
   |                                                        .  +  .    + Started
 5 |                                                        X  +  .    X Pending
   |                                                        X  +  .
   |                                                        X  X  .
   |                                                        X  X  .
   |                                                     .  X  X  +
   |                                            .  .  .  X  X  X  X
   |                                            .  .  .  X  X  X  X
   |  .  .  .  .  .  .  .  .  .  .  .  .  .  .  X  X  X  X  X  X  X
 0 +-----------------------------------------------------------------
     05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25
     2026

     Add rate:         0.2/d      Estimated completion: No convergence
     Done/Delete rate: 0.1/d
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
$ orv burndown.monthly
                              Monthly Burndown ()
10 |
   |
   |
   |
   |                                                              .
   |                                                              .
   |                                                              .    . Done
   |                                                              .    + Started
 5 |                                                              .    X Pending
   |                                                              .
   |                                                              .
   |                                                              .
   |                                                           .  +
   |                                                           X  X
   |                                                           X  X
   |           X  X  X  X  .  .  .  .  .  .  .  .  .  .  .  .  X  X
 0 +-----------------------------------------------------------------
     10 11 12 01 02 03 04 05 06 07 08 09 10 11 12 01 02 03 04 05 06
     2024     2025                                2026

     Add rate:         0.0/d      Estimated completion: No convergence
     Done/Delete rate: 0.0/d
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
# The alias runs the weekly chart; a filter narrows it.
$ orv description:p1 burndown
                               Weekly Burndown ()
2 |
  |
  |
  |
  |
  |
  |                                                                    . Done
  |                                                                    + Started
1 |                                                        X  X  X     X Pending
  |                                                        X  X  X
  |                                                        X  X  X
  |                                                        X  X  X
  |                                                        X  X  X
  |                                                        X  X  X
  |                                                        X  X  X
  |                                                        X  X  X
0 +-----------------------------------------------------------------
    05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25
    2026

    Add rate:         0.0/d      Estimated completion: No convergence
    Done/Delete rate: -
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
# A canvas too small or too large for a chart gives a notice, still with exit status 0.
$ orv rc.defaultheight=12 burndown.daily
Terminal window too small to draw a graph.
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.defaultheight:12
$ orv rc.defaultwidth=16 burndown.daily
Terminal window too small to draw a graph.
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.defaultwidth:16
$ orv rc.defaultwidth=2000 burndown.daily
Terminal window too large to draw a graph.
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.defaultwidth:2000
# Nothing matches: the empty chart and a footnote.
$ orv description:nothing burndown.weekly
                               Weekly Burndown ()
2 |
  |
  |
  |
  |
  |
  |                                                                    . Done
  |                                                                    + Started
1 |                                                                    X Pending
  |
  |
  |
  |
  |
  |
  |
0 +-----------------------------------------------------------------
    05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25
    2026

    Add rate:         -
    Done/Delete rate: -
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! No matches.
# A narrow canvas cuts the rate lines at their end instead of running into the next line.
$ orv rc.defaultwidth=30 burndown.daily
      Daily Burndown ()
10 |
   |
   |
   |
   |  .  .  .  .  .
   |  +  +  .  .  .
   |  +  +  .  .  .  . Done
   |  X  +  +  .  .  + Started
 5 |  X  X  +  +  .  X Pending
   |  X  X  +  +  .
   |  X  X  X  X  .
   |  X  X  X  X  .
   |  X  X  X  X  +
   |  X  X  X  X  X
   |  X  X  X  X  X
   |  X  X  X  X  X
 0 +---------------
     11 12 13 14 15
     Jun

     Add rate:         -
     Done/Delete rate: 2.7/d
! ORVRC override: {{.*}}/orvrc
! ORVDATA override: {{.*}}/data
! Configuration override rc.defaultwidth:30
$ orv rc._forcecolor=on burndown.daily | sed -n 16,17p | cat -v
   | ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m
   | ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m ^[[48;5;9m  ^[[0m
! [38;5;3mORVRC override: {{.*}}/orvrc[0m
! [38;5;3mORVDATA override: {{.*}}/data[0m
! [38;5;3mConfiguration override rc._forcecolor:on[0m
