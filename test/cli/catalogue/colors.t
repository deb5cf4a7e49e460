# The colour demonstration and the logo need colour; a pipe without _forcecolor has none.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ echo 'verbose=label,blank' >> orvrc
$ orv colors
Color is currently turned off in your .orvrc file.  To enable color, remove the line 'color=off', or change the 'off' to 'on'.
[exit 1]
$ orv colors legend
Color is currently turned off in your .orvrc file.  To enable color, remove the line 'color=off', or change the 'off' to 'on'.
[exit 1]
$ orv colors bold red
Color is currently turned off in your .orvrc file.  To enable color, remove the line 'color=off', or change the 'off' to 'on'.
[exit 1]
# The palette: basic colours, effects, 16 + 216 + 24 background cells, the closing hint.
$ orv rc._forcecolor=on colors | head -7 | cat -v

Basic colors
 ^[[30m black ^[[0m ^[[31m red ^[[0m ^[[34m blue ^[[0m ^[[32m green ^[[0m ^[[35m magenta ^[[0m ^[[36m cyan ^[[0m ^[[33m yellow ^[[0m ^[[37m white ^[[0m
 ^[[37;40m black ^[[0m ^[[37;41m red ^[[0m ^[[37;44m blue ^[[0m ^[[30;42m green ^[[0m ^[[30;45m magenta ^[[0m ^[[30;46m cyan ^[[0m ^[[30;43m yellow ^[[0m ^[[30;47m white ^[[0m

Effects
 ^[[31m red ^[[0m ^[[1;31m bold red ^[[0m ^[[4;44m underline on blue ^[[0m ^[[30;42m on green ^[[0m ^[[30;102m on bright green ^[[0m ^[[7m inverse ^[[0m
$ orv rc._forcecolor=on colors | grep -o '48;5;[0-9]*m  ' | wc -l
256
$ orv rc._forcecolor=on colors | grep -A1 '^Color cube' | cat -v
Color cube rgb^[[1;31m0^[[0m^[[1;32m0^[[0m^[[1;34m0^[[0m - rgb^[[1;31m5^[[0m^[[1;32m5^[[0m^[[1;34m5^[[0m (also color16 - color231)
  ^[[1;31m0            1            2            3            4            5^[[0m
$ orv rc._forcecolor=on colors | grep -c '^.\[1;32m [0-5]'
6
$ orv rc._forcecolor=on colors | tail -5 | cat -v
  0 1 2 . . .                             . . . 23
  ^[[48;5;232m  ^[[0m^[[48;5;233m  ^[[0m^[[48;5;234m  ^[[0m^[[48;5;235m  ^[[0m^[[48;5;236m  ^[[0m^[[48;5;237m  ^[[0m^[[48;5;238m  ^[[0m^[[48;5;239m  ^[[0m^[[48;5;240m  ^[[0m^[[48;5;241m  ^[[0m^[[48;5;242m  ^[[0m^[[48;5;243m  ^[[0m^[[48;5;244m  ^[[0m^[[48;5;245m  ^[[0m^[[48;5;246m  ^[[0m^[[48;5;247m  ^[[0m^[[48;5;248m  ^[[0m^[[48;5;249m  ^[[0m^[[48;5;250m  ^[[0m^[[48;5;251m  ^[[0m^[[48;5;252m  ^[[0m^[[48;5;253m  ^[[0m^[[48;5;254m  ^[[0m^[[48;5;255m  ^[[0m

Try running 'orv color white on red'.

# The legend: every setting beginning "color" but color itself, each in its own colour.
$ orv rc._forcecolor=on rc.color.mine=green rc.colorful=bold colors LEG | cat -v | sed -n '1,3p;/mine/p;/colorful/p;/^color /p'

Here are the colors currently in use:
^[[4mColor                    ^[[0m ^[[4mDefinition       ^[[0m
^[[32mcolor.mine               ^[[0m ^[[32mgreen            ^[[0m
^[[1mcolorful                 ^[[0m ^[[1mbold             ^[[0m
# The legend wins over a sample, wherever the word stands.
$ orv rc._forcecolor=on colors red legend | sed -n 2p
Here are the colors currently in use:
$ orv rc._forcecolor=on rc.color.due=purple colors l
! The color 'purple' is not recognized.
[exit 2]
# A sample: the words are one colour spec, painted beside the examples.
$ orv rc._forcecolor=on colors bold red on blue | cat -v

Use this command to see how colors are displayed by your terminal.


16-color usage (supports underline, bold text, bright background):
  ^[[30;103morv color black on bright yellow^[[0m
  ^[[4;36;104morv color underline cyan on bright blue^[[0m

256-color usage (supports underline):
  ^[[38;5;214m^[[48;5;202morv color color214 on color202^[[0m
  ^[[38;5;82m^[[48;5;28morv color rgb150 on rgb020^[[0m
  ^[[4m^[[38;5;242m^[[48;5;235morv color underline grey10 on grey3^[[0m
  ^[[38;5;1m^[[48;5;173morv color red on color173^[[0m

Your sample:

  ^[[1;31;44morv color bold red on blue^[[0m

$ orv rc._forcecolor=on colors red on blue | tail -2 | cat -v
  ^[[31;44morv color red on blue^[[0m

# Every word is part of the colour: "sample" is not a colour word.
$ orv rc._forcecolor=on rc.color.error= colors sample red on blue
! The color 'sample' is not recognized.
[exit 2]
$ orv rc._forcecolor=on rc.color.error= colors purple
! The color 'purple' is not recognized.
[exit 2]
# The logo: refused without colour; with it, 28 mirrored rows behind the report indent.
$ orv logo
! The logo command requires that color support is enabled.
[exit 2]
$ orv rc._forcecolor=on rc.indent.report=3 logo | wc -l
30
$ orv rc._forcecolor=on rc.indent.report=3 logo | sed -n '1p;$p' | cat -A
$
$
$ orv rc._forcecolor=on rc.indent.report=3 logo | sed -n 12p | cat -v
     ^[[48;5;253m  ^[[0m^[[48;5;253m  ^[[0m^[[48;5;253m  ^[[0m^[[48;5;254m  ^[[0m^[[48;5;254m  ^[[0m            ^[[48;5;240m  ^[[0m^[[48;5;241m  ^[[0m^[[48;5;241m  ^[[0m^[[48;5;240m  ^[[0m            ^[[48;5;254m  ^[[0m^[[48;5;254m  ^[[0m^[[48;5;253m  ^[[0m^[[48;5;253m  ^[[0m^[[48;5;253m  ^[[0m  
$ orv rc._forcecolor=on rc.verbose=nothing logo | head -1 | cat -A
                                                        $
